#pragma once
// Multicast events with subscription tokens.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

using EventToken = std::uint64_t;

template <typename... Args> class Event
{
public:
    using Handler = std::function<void(Args...)>;

    // Adds a handler; the token removes it again.
    EventToken Add(Handler handler)
    {
        EventToken token = ++nextToken_;
        handlers_->push_back({token, std::move(handler)});
        return token;
    }
    void Remove(EventToken token)
    {
        auto& list = *handlers_;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const Entry& e) { return e.token == token; }),
                   list.end());
    }
    void Clear() { handlers_->clear(); }
    bool Empty() const { return handlers_->empty(); }
    std::size_t Count() const { return handlers_->size(); }

    // Calls every handler in subscription order. Handlers added or removed
    // during the call take effect for the next call.
    void Invoke(Args... args) const
    {
        auto snapshot = *handlers_;
        for (auto& entry : snapshot) {
            if (IsSubscribed(entry.token))
                entry.handler(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry
    {
        EventToken token;
        Handler handler;
    };
    bool IsSubscribed(EventToken token) const
    {
        for (auto& e : *handlers_)
            if (e.token == token)
                return true;
        return false;
    }
    std::shared_ptr<std::vector<Entry>> handlers_ = std::make_shared<std::vector<Entry>>();
    EventToken nextToken_ = 0;
};

// Removes its handler from the event when it goes out of scope.
// The event must outlive the subscription.
class Subscription
{
public:
    Subscription() = default;
    template <typename... Args> Subscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
    {
        EventToken token = event.Add(std::move(handler));
        Event<Args...>* ev = &event;
        remove_ = [ev, token] { ev->Remove(token); };
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : remove_(std::exchange(other.remove_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            Reset();
            remove_ = std::exchange(other.remove_, nullptr);
        }
        return *this;
    }
    ~Subscription() { Reset(); }
    void Reset()
    {
        if (remove_) {
            remove_();
            remove_ = nullptr;
        }
    }

private:
    std::function<void()> remove_;
};

} // namespace Engine
