#pragma once
// Class name -> node loader. A scene file's node may name a class ("MNode",
// "clFX"); its node is made by the loader registered under that name, or by
// the kind's default loader (with a log line) when none is.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/scene/node_loader.h"

namespace engine {

class NodeLoaderLibrary {
 public:
  // The library readers use unless given another; lives for the whole run.
  static std::shared_ptr<NodeLoaderLibrary> shared();
  // A fresh library that knows only the built-in kinds.
  static std::shared_ptr<NodeLoaderLibrary> newDefaultLibrary();

  // Replaces an earlier loader of the same name.
  void registerLoader(const std::string& className, std::shared_ptr<NodeLoader> loader);
  void unregisterLoader(const std::string& className);
  // Null when the name is unknown.
  NodeLoader* loaderFor(const std::string& className) const;
  size_t size() const { return loaders_.size(); }

 private:
  std::unordered_map<std::string, std::shared_ptr<NodeLoader>> loaders_;
};

}  // namespace engine
