#!/usr/bin/env python3
"""Draws the module's image assets.

Every icon is a small SVG written from the shapes below into res/image_src/ and rendered to the
PNG the views load from res/image/ (with rsvg-convert, from the librsvg2-bin package).
Run it again after changing a drawing: python3 tools/make_images.py
"""
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(ROOT, "res", "image_src")
OUT = os.path.join(ROOT, "res", "image")

ORANGE = "#FE5F00"
BLUE = "#0A3263"
GREY = "#8A94A0"
LIGHT = "#EEF1F4"
GREEN = "#12B76A"
PEACH = "#FFF1E8"

STROKE = 'fill="none" stroke-width="3.2" stroke-linecap="round" stroke-linejoin="round"'


def icon(body, size=48):
    return size, size, body


def stroke(path, color=BLUE):
    return f'<path d="{path}" stroke="{color}" {STROKE}/>'


def pin(color, inner="white", cx=24, top=5, r=13):
    # A map pin: a drop with a round hole.
    return (f'<path d="M{cx} {top + 2 * r + 13} C{cx - 4} {top + 2 * r + 5} {cx - r} {top + r + 9} {cx - r} {top + r} '
            f'A{r} {r} 0 1 1 {cx + r} {top + r} C{cx + r} {top + r + 9} {cx + 4} {top + 2 * r + 5} {cx} {top + 2 * r + 13}Z" '
            f'fill="{color}"/><circle cx="{cx}" cy="{top + r}" r="{r * 0.42:.1f}" fill="{inner}"/>')


def badge(text, width=96, color=BLUE):
    # A neutral text badge where a provider's mark would otherwise go.
    return (width, 32,
            f'<rect x="1" y="1" width="{width - 2}" height="30" rx="15" fill="white" stroke="{LIGHT}" stroke-width="2"/>'
            f'<text x="{width / 2}" y="21" font-family="DejaVu Sans" font-size="13" font-weight="bold" '
            f'text-anchor="middle" fill="{color}">{text}</text>')


def numbered(n):
    return icon(f'<circle cx="24" cy="24" r="18" fill="{ORANGE}"/>'
                f'<text x="24" y="31" font-family="DejaVu Sans" font-size="20" font-weight="bold" '
                f'text-anchor="middle" fill="white">{n}</text>')


def ticket(fill, mark):
    return (f'<path d="M6 14a4 4 0 0 1 4-4h28a4 4 0 0 1 4 4v5a5 5 0 0 0 0 10v5a4 4 0 0 1-4 4H10a4 4 0 0 1-4-4v-5'
            f'a5 5 0 0 0 0-10z" fill="{fill}"/>{mark}')


def chevron_down(color):
    return icon(stroke("M14 19l10 10 10-10", color))


def chevron_up(color):
    return icon(stroke("M14 29l10-10 10 10", color))


IMAGES = {
    "ic_back": icon(stroke("M30 10L16 24l14 14")),
    "ic_close": icon(stroke("M13 13l22 22M35 13L13 35")),
    "ic_cancel": icon(f'<circle cx="24" cy="24" r="17" fill="{LIGHT}"/>' + stroke("M18 18l12 12M30 18L18 30", GREY)),
    "ic_clear": icon(f'<circle cx="24" cy="24" r="14" fill="{GREY}"/>' + stroke("M19 19l10 10M29 19L19 29", "white")),
    "ic_arrow_right": icon(stroke("M10 24h26M26 14l10 10-10 10")),
    "ic_chevron_right": icon(stroke("M19 12l12 12-12 12", GREY)),
    "ic_dropdown": chevron_down(GREY),
    "ic_dropdown_expanding": chevron_up(GREY),
    "ic_dropdown_blue": chevron_down(BLUE),
    "ic_dropdown_blue_expanding": chevron_up(BLUE),
    "ic_check_circle": icon(f'<circle cx="24" cy="24" r="19" fill="{GREEN}"/>' + stroke("M15 24.5l6 6 12-13", "white")),
    "ic_plus_orange": icon(stroke("M24 11v26M11 24h26", ORANGE)),
    "ic_add_orange": icon(f'<circle cx="24" cy="24" r="17" fill="none" stroke="{ORANGE}" stroke-width="3"/>'
                          + stroke("M24 16v16M16 24h16", ORANGE)),
    "ic_minus": icon(f'<circle cx="24" cy="24" r="17" fill="none" stroke="{GREY}" stroke-width="3"/>'
                     + stroke("M16 24h16", GREY)),
    "ic_add_drop_off": icon(f'<circle cx="24" cy="24" r="18" fill="{PEACH}"/>' + stroke("M24 15v18M15 24h18", ORANGE)),
    "ic_remove_drop_off": icon(f'<circle cx="24" cy="24" r="18" fill="{LIGHT}"/>' + stroke("M15 24h18", GREY)),
    "ic_switch_drop_off": icon(stroke("M17 10v28M10 17l7-7 7 7M31 38V10M24 31l7 7 7-7")),
    "ic_search": icon(f'<circle cx="21" cy="21" r="11" fill="none" stroke="{BLUE}" stroke-width="3.2"/>'
                      + stroke("M29.5 29.5L38 38")),
    "ic_pickup": icon(f'<circle cx="24" cy="24" r="13" fill="none" stroke="{BLUE}" stroke-width="4"/>'
                      f'<circle cx="24" cy="24" r="5.5" fill="{BLUE}"/>'),
    "ic_drop_off": icon(pin(ORANGE)),
    "ic_destination": icon(pin(ORANGE)),
    "ic_one_drop_off": numbered(1),
    "ic_two_drop_off": numbered(2),
    "ic_pickup_map": (64, 80, '<ellipse cx="32" cy="75" rx="9" ry="3" fill="rgba(0,0,0,0.2)"/>'
                      + pin(BLUE, cx=32, top=4, r=20)),
    "ic_dropoff_map": (64, 80, '<ellipse cx="32" cy="75" rx="9" ry="3" fill="rgba(0,0,0,0.2)"/>'
                       + pin(ORANGE, cx=32, top=4, r=20)),
    "ic_position_marker": (64, 96, '<ellipse cx="32" cy="90" rx="7" ry="2.5" fill="rgba(0,0,0,0.25)"/>'
                           f'<rect x="30" y="40" width="4" height="50" rx="2" fill="{BLUE}"/>'
                           f'<circle cx="32" cy="26" r="20" fill="{ORANGE}"/><circle cx="32" cy="26" r="8" fill="white"/>'),
    "ic_suggest_location": icon(f'<circle cx="24" cy="24" r="12" fill="white" stroke="{ORANGE}" stroke-width="4"/>'
                                f'<circle cx="24" cy="24" r="4" fill="{ORANGE}"/>'),
    "ic_my_location": icon(f'<circle cx="24" cy="24" r="12" fill="none" stroke="{BLUE}" stroke-width="3.2"/>'
                           f'<circle cx="24" cy="24" r="5" fill="{ORANGE}"/>' + stroke("M24 4v7M24 37v7M4 24h7M37 24h7")),
    "ic_pick_on_map": icon(f'<path d="M6 12l11-4 14 4 11-4v28l-11 4-14-4-11 4z" fill="{LIGHT}" stroke="{BLUE}" '
                           'stroke-width="2.6" stroke-linejoin="round"/>' + pin(ORANGE, cx=24, top=8, r=8)),
    "ic_recent_place": icon(f'<circle cx="24" cy="24" r="17" fill="none" stroke="{GREY}" stroke-width="3.2"/>'
                            + stroke("M24 14v10l7 5", GREY)),
    "ic_frequent_used": icon(stroke("M9 24a15 15 0 1 0 4.4-10.6", BLUE) + stroke("M8 8v7h7", BLUE)
                             + stroke("M24 16v9l6 4", ORANGE)),
    "ic_save_place": icon(stroke("M14 8h20v32l-10-7-10 7z", ORANGE)),
    "ic_add_save_place": icon(f'<circle cx="24" cy="24" r="19" fill="{PEACH}"/>' + stroke("M24 15v18M15 24h18", ORANGE)),
    "ic_saved_place_home": icon(f'<circle cx="24" cy="24" r="20" fill="{PEACH}"/>'
                                + stroke("M14 23l10-9 10 9M17 21v12h14V21", ORANGE)),
    "ic_saved_place_work": icon(f'<circle cx="24" cy="24" r="20" fill="{PEACH}"/>'
                                + stroke("M14 19h20v13H14zM20 19v-3h8v3M14 25h20", ORANGE)),
    "ic_saved_place_other": icon(f'<circle cx="24" cy="24" r="20" fill="{PEACH}"/>'
                                 + stroke("M24 33s-9-5.5-9-11.5a5 5 0 0 1 9-3 5 5 0 0 1 9 3C33 27.5 24 33 24 33z", ORANGE)),
    "ic_note": icon(stroke("M13 7h16l7 7v27H13zM29 7v7h7M18 22h13M18 28h13M18 34h8", BLUE)),
    "ic_contact": icon(f'<circle cx="24" cy="18" r="7" fill="none" stroke="{BLUE}" stroke-width="3.2"/>'
                       + stroke("M11 39c1.5-7 6.5-10 13-10s11.5 3 13 10")),
    "ic_star": icon('<path d="M24 6l5.3 11.2 12.2 1.5-9 8.4 2.3 12.1L24 33.2 13.2 39.2l2.3-12.1-9-8.4 12.2-1.5z" '
                    'fill="#FDB022"/>'),
    "ic_voucher": icon(ticket(ORANGE, stroke("M20 30l8-12", "white") + '<circle cx="19" cy="19" r="2.2" fill="white"/>'
                              '<circle cx="29" cy="29" r="2.2" fill="white"/>')),
    "ic_zentap": icon(f'<rect x="8" y="6" width="32" height="36" rx="8" fill="{BLUE}"/>'
                      + "".join(f'<circle cx="{x}" cy="{y}" r="2.6" fill="white"/>'
                                for y in (15, 24, 33) for x in (17, 24, 31))),
    "ic_google_logo": badge("web"),
    "ic_search_by_google": badge("web search", width=128),
    "placeholder_voucher": (96, 96, f'<rect width="96" height="96" rx="14" fill="{LIGHT}"/>'
                            '<g transform="translate(24 24)">'
                            + ticket("#C9D0D7", stroke("M20 30l8-12", "white")) + '</g>'),
    "ic_no_promo": (160, 160, f'<circle cx="80" cy="80" r="70" fill="{PEACH}"/>'
                    '<g transform="translate(32 32) scale(2)">' + ticket("#FFB48A", stroke("M20 30l8-12", "white"))
                    + '</g>' + stroke("M40 120L120 40", ORANGE)),
    "ic_empty_save_place": (160, 160, f'<circle cx="80" cy="80" r="70" fill="{PEACH}"/>'
                            f'<path d="M56 40h48v84l-24-16-24 16z" fill="white" stroke="{ORANGE}" stroke-width="6" '
                            'stroke-linejoin="round"/>'
                            f'<path d="M80 92s-14-8.5-14-18a8 8 0 0 1 14-5 8 8 0 0 1 14 5c0 9.5-14 18-14 18z" fill="{ORANGE}"/>'),
    "bg_access_contact": (320, 200, f'<rect width="320" height="200" rx="20" fill="{PEACH}"/>'
                          f'<rect x="110" y="30" width="100" height="140" rx="14" fill="white" stroke="{BLUE}" stroke-width="5"/>'
                          f'<circle cx="160" cy="85" r="20" fill="{ORANGE}"/>'
                          f'<path d="M128 140c4-18 16-26 32-26s28 8 32 26" fill="{ORANGE}"/>'
                          f'<rect x="98" y="55" width="12" height="20" rx="4" fill="{BLUE}"/>'
                          f'<rect x="98" y="95" width="12" height="20" rx="4" fill="{BLUE}"/>'),
    "banner_promotion": (343, 120, '<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">'
                         f'<stop offset="0" stop-color="{ORANGE}"/><stop offset="1" stop-color="#FF9A3D"/></linearGradient></defs>'
                         '<rect width="343" height="120" rx="16" fill="url(#g)"/>'
                         '<circle cx="300" cy="20" r="50" fill="rgba(255,255,255,0.15)"/><circle cx="250" cy="120" r="40" fill="rgba(255,255,255,0.1)"/>'
                         '<g transform="translate(236 22) scale(1.6)">'
                         + ticket("white", stroke("M20 30l8-12", ORANGE) + f'<circle cx="19" cy="19" r="2.2" fill="{ORANGE}"/>'
                                  f'<circle cx="29" cy="29" r="2.2" fill="{ORANGE}"/>') + '</g>'
                         '<rect x="24" y="38" width="150" height="16" rx="8" fill="white"/>'
                         '<rect x="24" y="64" width="110" height="12" rx="6" fill="rgba(255,255,255,0.7)"/>'),
    "ic_ride_header": (375, 160, f'<rect width="375" height="160" fill="{PEACH}"/>'
                       '<circle cx="320" cy="30" r="60" fill="#FFE0CC"/>'
                       f'<rect x="0" y="120" width="375" height="40" fill="{BLUE}"/>'
                       + "".join(f'<rect x="{x}" y="138" width="26" height="4" rx="2" fill="white"/>' for x in range(10, 375, 52))
                       + f'<path d="M120 118v-20l18-22h80l26 22h18a8 8 0 0 1 8 8v12z" fill="{ORANGE}"/>'
                       '<path d="M146 82h30v16h-44zM184 82h30l18 16h-48z" fill="#D9F1FF"/>'
                       f'<circle cx="156" cy="118" r="13" fill="{BLUE}" stroke="white" stroke-width="5"/>'
                       f'<circle cx="242" cy="118" r="13" fill="{BLUE}" stroke="white" stroke-width="5"/>'),
}


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">{body}</svg>\n')


def main():
    os.makedirs(SRC, exist_ok=True)
    os.makedirs(OUT, exist_ok=True)
    for name, (w, h, body) in sorted(IMAGES.items()):
        src = os.path.join(SRC, name + ".svg")
        with open(src, "w") as f:
            f.write(svg(w, h, body))
        # Drawn at twice the size for sharp pictures on dense screens.
        subprocess.run(["rsvg-convert", "-z", "2", "-o", os.path.join(OUT, name + ".png"), src], check=True)
    print(f"{len(IMAGES)} images")


if __name__ == "__main__":
    sys.exit(main())
