#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/object/Object.h"

namespace fb {

// A process-wide multicast event. It starts with one handler that does nothing, so raising
// it never finds it empty; a handler bound to an object that has since died is skipped and
// dropped instead of called into freed memory.
template <class... Args>
class Event {
 public:
  using Token = uint64_t;

  Event() { handlers_.push_back(Entry{nextToken_++, {}, [](Args...) {}}); }

  Token subscribe(std::function<void(Args...)> handler, const Object* owner = nullptr) {
    Entry e{nextToken_++, {}, std::move(handler)};
    if (owner) e.owner = {owner->handleIndex(), owner->handleGeneration()};
    handlers_.push_back(std::move(e));
    return handlers_.back().token;
  }

  void unsubscribe(Token token) {
    for (Entry& e : handlers_)
      if (e.token == token) e.handler = nullptr;
    if (depth_ == 0) compact();
  }

  void raise(Args... args) {
    ++depth_;
    for (size_t i = 0; i < handlers_.size(); ++i) {
      if (!handlers_[i].handler) continue;
      if (!handlers_[i].ownerAlive()) {
        handlers_[i].handler = nullptr;
        continue;
      }
      // Copy out: a handler may subscribe and grow the vector under us.
      auto& h = handlers_[i].handler;
      h(args...);
    }
    if (--depth_ == 0) compact();
  }

  size_t subscriberCount() const {
    size_t n = 0;
    for (const Entry& e : handlers_)
      if (e.handler && e.ownerAlive()) ++n;
    return n;
  }

 private:
  struct OwnerHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
  };
  struct Entry {
    Token token;
    OwnerHandle owner;
    std::function<void(Args...)> handler;
    bool ownerAlive() const {
      return owner.index == 0 || Object::resolve(owner.index, owner.generation) != nullptr;
    }
  };

  void compact() {
    std::erase_if(handlers_, [](const Entry& e) { return !e.handler; });
  }

  std::vector<Entry> handlers_;
  Token nextToken_ = 1;
  int depth_ = 0;
};

}  // namespace fb
