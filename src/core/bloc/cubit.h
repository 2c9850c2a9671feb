#pragma once
// A state holder: one current state, new unequal states delivered through `stateChanged`,
// and nothing delivered once closed.

#include <QObject>

namespace corvela {

class CubitBase : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~CubitBase() override = default;

    bool isClosed() const { return m_closed; }
    // Stops delivery for good. Subclasses that hold subscriptions cancel them first, then call this.
    virtual void close() { m_closed = true; }

Q_SIGNALS:
    void stateChanged();

private:
    bool m_closed = false;
};

template<typename State> class Cubit : public CubitBase
{
public:
    explicit Cubit(State initial = {}, QObject *parent = nullptr)
        : CubitBase(parent)
        , m_state(std::move(initial))
    {}

    const State &state() const { return m_state; }

    // Makes `next` the current state and notifies, unless closed or equal to the current state.
    void emit(State next)
    {
        if (isClosed() || next == m_state)
            return;
        m_state = std::move(next);
        Q_EMIT stateChanged();
    }

private:
    State m_state;
};

} // namespace corvela
