/*
 * Lists the kinds by including kinds.def twice, first to declare each module and then to take its
 * address, and finds one by a linear name search.
 */
#include <string>

#include "tools/assetc/module.h"

namespace assetc {

#define ASSETC_KIND(name) extern const Module name;
#include "tools/assetc/kinds.def"
#undef ASSETC_KIND

const std::vector<const Module*>& allModules() {
#define ASSETC_KIND(name) &name,
  static const std::vector<const Module*> modules = {
#include "tools/assetc/kinds.def"
  };
#undef ASSETC_KIND
  return modules;
}

const Module* findModule(const std::string& kind) {
  for (const Module* module : allModules()) {
    if (kind == module->kind) return module;
  }
  return nullptr;
}

}  // namespace assetc
