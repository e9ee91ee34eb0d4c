#pragma once
// The work behind each jexpack command. Each throws on failure with a message fit for the user.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace jexpack {

struct BundleOptions {
    std::string out;
    std::optional<std::string> desc;  // a description file, or
    std::optional<std::string> dir;   // a folder of text assets
    std::optional<std::string> name;  // the bundle's name with --dir (default: the folder's name)
};

struct ManifestOptions {
    std::string out;
    std::vector<std::string> descs;                // bundle descriptions, one per bundle
    std::function<void(const std::string&)> warn;  // may be empty
};

struct ScriptsOptions {
    std::string src;
    std::string out;
    std::string desOut;
    std::optional<std::string> keyFile;
    std::function<void(const std::string&)> warn;  // what the bundle may lack; may be empty
};

// Each returns the line to print when it succeeds.
std::string RunBundle(const BundleOptions& o);
std::string RunManifest(const ManifestOptions& o);
std::string RunScripts(const ScriptsOptions& o);
std::string RunKeygen(const std::string& out);
// Compiles every .proto below src (Debian's protoc) into one serialised FileDescriptorSet with its
// imports: the schema asset that 'protobuf.c' registers.
std::string RunProto(const std::string& src, const std::string& out);

// Writes bytes to path atomically, making its folder; mode is the new file's permission bits. Throws
// ToolError when a file stands where a folder must be, or the write fails.
void WriteOutput(const std::string& path, std::span<const std::uint8_t> bytes, unsigned mode = 0644);

// The module key under which a script is stored: its path below the source folder without
// ".lua", with every "/" and "." turned into "_" (game/LuaGameManager.lua -> game_LuaGameManager).
std::string ModuleKey(const std::string& relativePath);

}  // namespace jexpack
