// The live handles of one kind that the host libraries gave out, so that a
// null, closed or foreign handle is refused without being dereferenced.
#ifndef HOST_STORE_API_HANDLE_REGISTRY_H
#define HOST_STORE_API_HANDLE_REGISTRY_H

#include <algorithm>
#include <memory>
#include <vector>

namespace host::store {

template <typename Handle>
class HandleRegistry {
 public:
  // A new handle, owned here until closed.
  Handle* open() { return handles_.emplace_back(std::make_unique<Handle>()).get(); }

  // The live handle `handle` names, or nullptr. Only compares addresses.
  Handle* find(const Handle* handle) const {
    const auto found = position(handle);
    return found != handles_.end() ? found->get() : nullptr;
  }

  // false: `handle` names no live handle.
  bool close(const Handle* handle) {
    const auto found = position(handle);
    if (found == handles_.end()) return false;
    handles_.erase(found);
    return true;
  }

 private:
  std::vector<std::unique_ptr<Handle>> handles_;

  auto position(const Handle* handle) const {
    return std::find_if(handles_.begin(), handles_.end(), [handle](const auto& live) {
      return handle != nullptr && live.get() == handle;
    });
  }
};

}  // namespace host::store

#endif
