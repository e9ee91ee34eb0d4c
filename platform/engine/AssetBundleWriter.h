#pragma once
// Writing asset bundle files: the tools build bundles with this, and tests build the same files.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/AssetBundle.h"

namespace engine {

// A zip archive made in memory. Entries keep the order they were added in, and every entry gets the
// same time stamp, so the same input makes the same bytes.
class ZipWriter {
  public:
    // Stored entries cost nothing to read back; deflated ones are smaller.
    enum class Compression { Deflate, Store };
    explicit ZipWriter(Compression c = Compression::Deflate) : compression_(c) {}

    // Throws std::invalid_argument for an unsafe or repeated entry name.
    void Add(std::string entryName, std::vector<std::uint8_t> bytes);
    void Add(std::string entryName, const std::string& text);
    std::vector<std::uint8_t> Finish() const;

  private:
    struct Entry {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    Compression compression_;
    std::vector<Entry> entries_;
};

class AssetBundleWriter {
  public:
    explicit AssetBundleWriter(std::string bundleName,
                               ZipWriter::Compression compression = ZipWriter::Compression::Deflate);

    // Appends a row to the asset table; names may repeat. extra holds kind-specific fields and
    // must be an object without "name", "kind" or "entry" (std::invalid_argument otherwise).
    void Add(std::string assetName, AssetKind kind, std::vector<std::uint8_t> bytes,
             nlohmann::json extra = nlohmann::json::object());
    void AddText(std::string assetName, const std::string& text);

    std::size_t size() const { return rows_.size(); }
    // The archive: bundle.json first, then one entry per asset in table order.
    std::vector<std::uint8_t> Finish() const;

  private:
    struct Row {
        std::string name;
        AssetKind kind;
        nlohmann::json extra;
        std::vector<std::uint8_t> bytes;
    };
    std::string name_;
    ZipWriter::Compression compression_;
    std::vector<Row> rows_;
};

}  // namespace engine
