/*
 * Gives each object a process-wide unique id and a shared handle that its destructor nulls.
 */
#include "platform/engine/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

Object::Object() : id_(g_nextId++), handle_(std::make_shared<ObjectHandle>()) {
    handle_->ptr = this;
}

Object::~Object() {
    handle_->ptr = nullptr;
}

}  // namespace engine
