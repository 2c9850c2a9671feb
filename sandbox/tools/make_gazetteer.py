#!/usr/bin/env python3
"""Writes sandbox/fixtures/places.json: an invented but plausible gazetteer of Ho Chi Minh City
and Da Nang (districts, streets, everyday places, and large places with entrances).

Deterministic: the same script always writes the same file. Run from the repository root:
    python3 sandbox/tools/make_gazetteer.py
"""
import json
import math
import random

random.seed(20261215)

HCM = "Ho Chi Minh City"
DN = "Da Nang"

# district -> (centre lat, centre lng, streets)
DISTRICTS = {
    HCM: {
        "District 1": (10.7769, 106.7009, ["Le Loi", "Nguyen Hue", "Dong Khoi", "Hai Ba Trung", "Le Thanh Ton", "Pasteur", "Ton Duc Thang", "Nguyen Thi Minh Khai", "Ly Tu Trong", "Bui Vien"]),
        "District 3": (10.7843, 106.6844, ["Vo Van Tan", "Nam Ky Khoi Nghia", "Cach Mang Thang Tam", "Tran Quoc Thao", "Nguyen Dinh Chieu", "Ly Chinh Thang"]),
        "District 4": (10.7579, 106.7013, ["Khanh Hoi", "Hoang Dieu", "Ton That Thuyet", "Doan Van Bo"]),
        "District 5": (10.7540, 106.6634, ["Tran Hung Dao", "Nguyen Trai", "Hung Vuong", "An Duong Vuong", "Chau Van Liem"]),
        "District 7": (10.7340, 106.7215, ["Nguyen Van Linh", "Nguyen Luong Bang", "Huynh Tan Phat", "Le Van Luong", "Nguyen Thi Thap"]),
        "District 10": (10.7730, 106.6675, ["Ba Thang Hai", "Su Van Hanh", "Thanh Thai", "Ly Thuong Kiet"]),
        "Binh Thanh": (10.8106, 106.7091, ["Dien Bien Phu", "Xo Viet Nghe Tinh", "Bach Dang", "Phan Dang Luu", "Ung Van Khiem"]),
        "Phu Nhuan": (10.7992, 106.6803, ["Phan Xich Long", "Hoang Van Thu", "Nguyen Van Troi", "Phan Dinh Phung"]),
        "Tan Binh": (10.8015, 106.6526, ["Truong Chinh", "Cong Hoa", "Hoang Hoa Tham", "Bau Cat", "Truong Son"]),
        "Go Vap": (10.8387, 106.6654, ["Quang Trung", "Nguyen Oanh", "Phan Van Tri", "Le Duc Tho"]),
        "Thu Duc": (10.8494, 106.7537, ["Vo Van Ngan", "Kha Van Can", "Xa Lo Ha Noi", "Thao Dien", "Quoc Huong", "Mai Chi Tho"]),
    },
    DN: {
        "Hai Chau": (16.0678, 108.2208, ["Bach Dang", "Tran Phu", "Le Duan", "Nguyen Van Linh", "Hung Vuong", "Phan Chu Trinh"]),
        "Son Tra": (16.0863, 108.2440, ["Vo Nguyen Giap", "Pham Van Dong", "Ngo Quyen", "Ho Nghinh"]),
        "Ngu Hanh Son": (16.0008, 108.2522, ["Truong Sa", "Le Van Hien", "Huyen Tran Cong Chua"]),
        "Thanh Khe": (16.0640, 108.1880, ["Dien Bien Phu", "Ha Huy Tap", "Tran Cao Van"]),
        "Lien Chieu": (16.0730, 108.1500, ["Nguyen Luong Bang", "Ton Duc Thang", "Au Co"]),
        "Cam Le": (16.0150, 108.2060, ["Cach Mang Thang Tam", "Ong Ich Duong"]),
    },
}

KINDS = ["Cafe", "Pho", "Com Tam", "Banh Mi", "Pharmacy", "Bookstore", "Bakery", "Mini Mart", "Hotel",
         "Spa", "Clinic", "Bank", "Apartment", "Office Tower", "School", "Gym", "Noodle House", "Tea House",
         "Flower Shop", "Seafood Restaurant"]
BRANDS = ["Hoa Sen", "Mai Vang", "Sao Mai", "Binh Minh", "Thien An", "Phuong Nam", "Hong Ha", "Kim Long",
          "An Phu", "Ngoc Lan", "Truc Xanh", "Song Han", "Hai Au", "Lam Vien", "Bach Tung", "Minh Chau"]

# Large places with their entrances: (name, street no. and street, district, city, lat, lng, entrances)
LANDMARKS = [
    ("Tan Son Nhat International Airport", "Truong Son", "Tan Binh", HCM, 10.8188, 106.6519,
     ["Domestic Terminal Gate A1", "Domestic Terminal Gate A2", "Domestic Terminal Gate B", "International Terminal Gate 1",
      "International Terminal Gate 2", "Taxi Pickup Zone", "Parking Building P1", "Cargo Gate"]),
    ("Ben Thanh Market", "Le Loi", "District 1", HCM, 10.7725, 106.6980,
     ["North Gate", "South Gate", "East Gate", "West Gate"]),
    ("Saigon Central Post Office", "Cong Xa Paris", "District 1", HCM, 10.7799, 106.6999,
     ["Main Entrance", "Side Entrance", "Back Entrance"]),
    ("Saigon Railway Station", "Nguyen Thong", "District 3", HCM, 10.7824, 106.6771,
     ["Main Hall", "Platform Gate", "Parking Gate", "Taxi Gate", "Freight Gate"]),
    ("Crescent Mall", "Ton Dat Tien", "District 7", HCM, 10.7292, 106.7188,
     ["Main Entrance", "Lake Side Entrance", "Basement Parking", "Taxi Stand", "Cinema Entrance", "Supermarket Entrance"]),
    ("Vinh Khanh Exhibition Centre", "Nguyen Van Linh", "District 7", HCM, 10.7295, 106.7200,
     ["Hall A", "Hall B", "Hall C", "VIP Gate"]),
    ("Thu Duc University Village", "Vo Van Ngan", "Thu Duc", HCM, 10.8700, 106.8030,
     ["Gate 1", "Gate 2", "Gate 3", "Dormitory Gate", "Library Gate", "Sports Gate", "Bus Station Gate"]),
    ("Cho Ray Hospital", "Nguyen Chi Thanh", "District 5", HCM, 10.7578, 106.6595,
     ["Emergency Entrance", "Main Entrance", "Outpatient Entrance"]),
    ("Landmark Riverside Tower", "Dien Bien Phu", "Binh Thanh", HCM, 10.7951, 106.7218,
     ["Tower Lobby", "Mall Entrance", "Park Gate", "Basement B1"]),
    ("Da Nang International Airport", "Duy Tan", "Hai Chau", DN, 16.0544, 108.2022,
     ["Domestic Arrivals", "Domestic Departures", "International Arrivals", "International Departures", "Parking Gate"]),
    ("Han Market", "Tran Phu", "Hai Chau", DN, 16.0681, 108.2243,
     ["Tran Phu Gate", "Bach Dang Gate", "Hung Vuong Gate"]),
    ("Da Nang Railway Station", "Hai Phong", "Thanh Khe", DN, 16.0714, 108.2094,
     ["Main Hall", "Taxi Gate", "Parking Gate"]),
    ("Son Tra Night Market", "Ly Nam De", "Son Tra", DN, 16.0719, 108.2315,
     ["Dragon Bridge Gate", "River Gate", "Parking Gate", "Food Court Gate"]),
    ("Marble Mountains", "Huyen Tran Cong Chua", "Ngu Hanh Son", DN, 16.0035, 108.2630,
     ["Thuy Son Gate 1", "Thuy Son Gate 2", "Elevator Gate", "Am Phu Cave Gate", "Village Gate", "Parking Gate"]),
    ("My Khe Beach Park", "Vo Nguyen Giap", "Son Tra", DN, 16.0628, 108.2467,
     ["Main Gate", "North Gate", "South Gate"]),
]


def ward(district):
    return "Ward %d" % random.randint(1, 15) if district.startswith("District") else "%s Ward" % random.choice(
        ["An Hai", "Phuoc My", "Thac Gian", "Hoa Thuan", "Tan Dinh", "Da Kao", "Thao Dien", "An Khanh", "Binh An", "Tan Phong"])


def jitter(lat, lng, km):
    angle = random.uniform(0, 2 * math.pi)
    r = km * math.sqrt(random.random())
    return (round(lat + (r / 111.0) * math.cos(angle), 6),
            round(lng + (r / (111.0 * math.cos(math.radians(lat)))) * math.sin(angle), 6))


def entrances_around(lat, lng, names):
    out = []
    for name in names:
        elat, elng = jitter(lat, lng, 0.25)
        words = name.split(" ")
        out.append({"name": name, "short_name": " ".join(words[-2:]), "coordinate": [elat, elng]})
    return out


places = []
seen = set()
pid = 0


def add(name, lat, lng, entrances=None):
    global pid
    pid += 1
    places.append({"place_id": "plc_%05d" % pid, "name": name, "lat": lat, "lng": lng,
                   "entrances": entrances or []})


for name, street, district, city, lat, lng, gates in LANDMARKS:
    number = random.randint(1, 300)
    add("%s, %d %s, %s, %s, %s" % (name, number, street, ward(district), district, city), lat, lng,
        entrances_around(lat, lng, gates))

for city, districts in DISTRICTS.items():
    per_district = 20 if city == HCM else 17
    for district, (clat, clng, streets) in districts.items():
        count = 0
        while count < per_district:
            title = "%s %s" % (random.choice(BRANDS), random.choice(KINDS))
            street = random.choice(streets)
            key = (title, street, district)
            if key in seen:
                continue
            seen.add(key)
            lat, lng = jitter(clat, clng, 1.8)
            add("%s, %d %s, %s, %s, %s" % (title, random.randint(2, 480), street, ward(district), district, city), lat, lng)
            count += 1

with open("sandbox/fixtures/places.json", "w", encoding="utf-8") as f:
    f.write("[\n" + ",\n".join(json.dumps(p, ensure_ascii=False) for p in places) + "\n]\n")
print("%d places" % len(places))
