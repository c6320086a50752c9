#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/object/Object.h"

namespace fb {

// A process-wide multicast event. It starts with one handler that does nothing, so raising
// it never finds it empty; a handler bound to an object that has since died is skipped and
// dropped instead of called into freed memory.
//
// A raise calls the handlers subscribed when it began: one subscribed during the raise waits
// for the next, one unsubscribed during it is not called any more. Handlers live behind
// stable pointers and are only freed once no raise is running, so a handler may subscribe or
// unsubscribe (itself included) while it runs.
template <class... Args>
class Event {
 public:
  using Token = uint64_t;

  Event() {
    add([](Args...) {}, nullptr);
  }

  Token subscribe(std::function<void(Args...)> handler, const Object* owner = nullptr) {
    return add(std::move(handler), owner);
  }

  void unsubscribe(Token token) {
    for (auto& e : handlers_)
      if (e->token == token) e->removed = true;
    if (depth_ == 0) compact();
  }

  void raise(Args... args) {
    ++depth_;
    const size_t count = handlers_.size();
    for (size_t i = 0; i < count; ++i) {
      Entry& e = *handlers_[i];
      if (e.removed || !e.handler) continue;
      if (!e.ownerAlive()) {
        e.removed = true;
        continue;
      }
      e.handler(args...);
    }
    if (--depth_ == 0) compact();
  }

  size_t subscriberCount() const {
    size_t n = 0;
    for (const auto& e : handlers_)
      if (!e->removed && e->ownerAlive()) ++n;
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
    bool removed = false;
    bool ownerAlive() const { return owner.index == 0 || Object::resolve(owner.index, owner.generation) != nullptr; }
  };

  Token add(std::function<void(Args...)> handler, const Object* owner) {
    auto e = std::make_unique<Entry>(Entry{nextToken_++, {}, std::move(handler)});
    if (owner) e->owner = {owner->handleIndex(), owner->handleGeneration()};
    handlers_.push_back(std::move(e));
    return handlers_.back()->token;
  }

  void compact() {
    std::erase_if(handlers_, [](const std::unique_ptr<Entry>& e) { return e->removed || !e->ownerAlive(); });
  }

  std::vector<std::unique_ptr<Entry>> handlers_;
  Token nextToken_ = 1;
  int depth_ = 0;
};

}  // namespace fb
