#pragma once
// A multicast event: handlers added and removed at run time, called in the order they were added.
// Native code removes a handler by the id Add returned; the script binding removes one by comparing
// the handlers themselves (RemoveLast), since a script names a handler by its function.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... A>
class Event {
  public:
    using Handler = std::function<void(A...)>;

    int Add(Handler h) {
        if (!h) return 0;
        handlers_.push_back({++lastId_, std::move(h)});
        return lastId_;
    }
    void Remove(int id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->id == id) {
                handlers_.erase(it);
                return;
            }
    }
    // Removes the most recently added handler that matches, as a delegate removal does.
    template <class Pred>
    bool RemoveLast(Pred matches) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
            if (matches(it->fn)) {
                handlers_.erase(std::next(it).base());
                return true;
            }
        return false;
    }
    void Clear() { handlers_.clear(); }
    std::size_t size() const { return handlers_.size(); }
    bool empty() const { return handlers_.empty(); }

    // Calls the handlers present when the call began, so a handler may add or remove handlers.
    void Invoke(A... args) const {
        if (handlers_.empty()) return;
        auto snapshot = handlers_;
        for (auto& e : snapshot) e.fn(args...);
    }

  private:
    struct Entry {
        int id;
        Handler fn;
    };
    std::vector<Entry> handlers_;
    int lastId_ = 0;
};

}  // namespace engine
