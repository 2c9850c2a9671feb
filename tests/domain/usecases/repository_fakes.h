/*
 * Both repositories live wholly in memory, and their answers sit in public fields that a test sets
 * before the call. The order repository also writes a word for many of its calls into one shared
 * log, so a test can compare the exact sequence. Arguments that need closer checking go into
 * separate lists. Deleting is the one operation that takes time: it logs once at its start and
 * once at its end, which shows whether a caller waited for it.
 */
#pragma once
// Hand-written repositories for the use cases whose order of calls and timing must be exact:
// each answers what the test set and records what it was asked, in order.

#include "domain/repositories/order_repository.h"
#include "domain/repositories/payment_repository.h"
#include "support/fake_use_case.h" // pause()

#include <QStringList>

#include <chrono>

namespace corvela::test {

class FakeOrderRepository : public OrderRepository
{
public:
    // Reading the creation mark and listing orders leave no entry here, so an exact comparison of
    // this log says nothing about them; listing is recorded in statusAsks instead.
    QStringList log;

    DataState<QList<NearByDriver>> nearby = DataState<QList<NearByDriver>>::success({});
    struct EtaAsk
    {
        QString serviceId;
        double pickupLat = 0, pickupLng = 0, driverLat = 0, driverLng = 0;
    };
    QList<EtaAsk> etaAsks;
    DataState<Eta> eta = DataState<Eta>::success(Eta{4.5});

    DataState<QList<PendingOrder>> pending = DataState<QList<PendingOrder>>::success({});
    std::chrono::milliseconds deleteDelay{0};
    DataState<Unit> deleteResult = DataState<Unit>::success(Unit{});
    QList<PendingOrder> saved;

    bool creationSent = false;
    QList<QList<OrderStatus>> statusAsks;
    DataState<QList<Order>> orders = DataState<QList<Order>>::success({});

    QCoro::Task<DataState<QList<NearByDriver>>> getNearByDrivers(QString serviceId, double lat, double lng) override
    {
        log.append(QStringLiteral("nearby %1 %2,%3").arg(serviceId).arg(lat).arg(lng));
        m_lastServiceId = serviceId;
        co_return nearby;
    }
    QCoro::Task<DataState<Eta>> getETA(double pickupLat, double pickupLng, double driverLat, double driverLng) override
    {
        log.append(QStringLiteral("eta"));
        // getETA receives no service id, so the entry takes the one from the latest
        // getNearByDrivers call; it stays empty when no such call came first.
        etaAsks.append({m_lastServiceId, pickupLat, pickupLng, driverLat, driverLng});
        co_return eta;
    }
    QCoro::Task<DataState<QList<PendingOrder>>> getPendingOrders() override
    {
        log.append(QStringLiteral("read"));
        co_return pending;
    }
    QCoro::Task<DataState<Unit>> savePendingOrder(PendingOrder order) override
    {
        log.append(QStringLiteral("save"));
        saved.append(order);
        co_return DataState<Unit>::success(Unit{});
    }
    QCoro::Task<DataState<Unit>> deletePendingOrders() override
    {
        log.append(QStringLiteral("delete"));
        // Delay, result and the log's address are taken before the first suspension, so a test
        // that changes the fields during the wait does not alter this call. The log itself is
        // still a member, so the repository must outlive the wait.
        const auto delay = deleteDelay;
        const auto result = deleteResult;
        QStringList *const out = &log;
        auto delayed = pause(delay);
        co_await delayed;
        out->append(QStringLiteral("deleted"));
        co_return result;
    }
    QCoro::Task<DataState<QList<Order>>> getOrders(QList<OrderStatus> statuses) override
    {
        statusAsks.append(statuses);
        co_return orders;
    }
    QCoro::Task<DataState<bool>> isCreationSent() override { co_return DataState<bool>::success(creationSent); }
    QCoro::Task<DataState<Unit>> clearCreationSent() override
    {
        log.append(QStringLiteral("sent cleared"));
        // Later isCreationSent calls answer false, and a test can read the flag afterwards to see
        // whether the mark was lifted.
        creationSent = false;
        co_return DataState<Unit>::success(Unit{});
    }

    // Not used by the use cases under test here.
    QCoro::Task<DataState<QList<ServiceProvider>>> getServiceList(double, double) override { co_return {}; }
    QCoro::Task<DataState<QList<EstimatedFeeData>>> estimateFee(OrderInfo) override { co_return {}; }
    QCoro::Task<DataState<QList<EstimatedFeeData>>> estimateServicesFee(OrderInfo, QStringList) override
    {
        co_return {};
    }
    QCoro::Task<DataState<Order>> createOrder(OrderInfo) override
    {
        // This entry is what tells a test that a creation really went out, since the answer is the
        // same fixed order on each call.
        log.append(QStringLiteral("create"));
        co_return DataState<Order>::success(Order{QStringLiteral("new-order"), std::nullopt});
    }
    QCoro::Task<DataState<OrderDetail>> getOrderDetail(QString) override { co_return {}; }
    QCoro::Task<DataState<DriverInfoBookNow>> getDriverInfoBookNow(QString, QString) override { co_return {}; }

private:
    QString m_lastServiceId;
};

class FakePaymentRepository : public PaymentRepository
{
public:
    DataState<std::optional<QString>> lastUsed = DataState<std::optional<QString>>::success(std::nullopt);
    DataState<QList<PaymentMethod>> methods = DataState<QList<PaymentMethod>>::success({});

    QCoro::Task<DataState<std::optional<QString>>> getLastUsePaymentMethod() override { co_return lastUsed; }
    QCoro::Task<DataState<QList<PaymentMethod>>> getOrderPaymentMethods() override { co_return methods; }
    QCoro::Task<DataState<Unit>> saveLastUsePaymentMethod(QString) override { co_return {}; }
};

} // namespace corvela::test
