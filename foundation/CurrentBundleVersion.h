#pragma once
// The version of the application package this build is. The version code names the local asset root
// and the remote folder, and is part of stored and configuration keys.
#include <cstdint>

namespace jex {

class CurrentBundleVersion {
  public:
    static constexpr const char* version = "1.7.5";
    static constexpr std::int32_t versionCode = 1705;
};

}  // namespace jex
