#pragma once
// Constants shared by the asset bundle code.

namespace jex {

class Common {
  public:
    static constexpr const char* ASSETBUNDLE_SUFFIX = ".u3d";
};

}  // namespace jex
