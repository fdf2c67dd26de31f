#include "engine/scene/node_loader_library.h"

namespace engine {

std::shared_ptr<NodeLoaderLibrary> NodeLoaderLibrary::shared() {
  static const std::shared_ptr<NodeLoaderLibrary> library = newDefaultLibrary();
  return library;
}

// The built-in kinds need no entry (each record names its kind); the table
// holds only the classes the game registers.
std::shared_ptr<NodeLoaderLibrary> NodeLoaderLibrary::newDefaultLibrary() {
  return std::make_shared<NodeLoaderLibrary>();
}

void NodeLoaderLibrary::registerLoader(const std::string& className, std::shared_ptr<NodeLoader> loader) {
  if (!loader) {
    loaders_.erase(className);
    return;
  }
  loaders_[className] = std::move(loader);
}

void NodeLoaderLibrary::unregisterLoader(const std::string& className) { loaders_.erase(className); }

NodeLoader* NodeLoaderLibrary::loaderFor(const std::string& className) const {
  auto it = loaders_.find(className);
  return it == loaders_.end() ? nullptr : it->second.get();
}

}  // namespace engine
