#pragma once
// "Now" for the session logic, so that a past moment (the last pause) can stand in for the present.
#include "engine/platform/Clock.h"

namespace MirelModules::Analytics {

class ITimeProvider {
public:
    virtual ~ITimeProvider() = default;
    virtual engine::UtcTime Time() const = 0;
};

// The current UTC date-time at each read, taken from the app's clock (tests set that clock by hand).
class UtcNowProvider final : public ITimeProvider {
public:
    static const UtcNowProvider& Instance();
    engine::UtcTime Time() const override { return engine::Clock().UtcNow(); }

private:
    UtcNowProvider() = default;
};

class CustomTimeProvider final : public ITimeProvider {
public:
    explicit CustomTimeProvider(engine::UtcTime time) : m_time(time) {}
    engine::UtcTime Time() const override { return m_time; }
    void SetTime(engine::UtcTime time) { m_time = time; }

private:
    engine::UtcTime m_time;
};

}  // namespace MirelModules::Analytics
