/*
 * Builds a bundle archive in memory in two layers. AssetBundleWriter collects asset rows and, in
 * Finish, turns them into a JSON table plus one numbered entry per row, which it hands to a
 * ZipWriter. That one checks entry names as they are added and lets libzip write the archive into
 * a growing buffer, which is then read back as bytes. Bad arguments throw std::invalid_argument
 * when added, and libzip failures throw std::runtime_error from Finish. Neither Finish changes its
 * writer.
 */
#include "platform/engine/AssetBundleWriter.h"

#include <zip.h>

#include <memory>
#include <stdexcept>

#include "platform/engine/ZipSupport.h"

namespace engine {

namespace {
// Zip time stamps are local DOS times from 1980 on; any fixed value keeps the output reproducible.
constexpr time_t kFixedTime = 1262304000;  // 2010-01-01

// Drops one reference; libzip frees the source when the last one goes.
struct SourceFreer {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};

// The table is JSON, which holds UTF-8 only; a name from a file system may be anything.
bool IsUtf8(const std::string& s) {
    // dump() in its default strict mode throws type_error on invalid UTF-8, so the serializer
    // itself serves as the check.
    try {
        (void)nlohmann::json(s).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

[[noreturn]] void Fail(const std::string& what, const std::string& why) {
    throw std::runtime_error("cannot write zip archive: " + what + ": " + why);
}
}  // namespace

void ZipWriter::Add(std::string entryName, std::vector<std::uint8_t> bytes) {
    if (!IsSafeEntryName(entryName)) throw std::invalid_argument("unsafe zip entry name: " + entryName);
    for (auto& e : entries_)
        if (e.name == entryName) throw std::invalid_argument("zip entry added twice: " + entryName);
    entries_.push_back({std::move(entryName), std::move(bytes)});
}

void ZipWriter::Add(std::string entryName, const std::string& text) {
    Add(std::move(entryName), std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::uint8_t> ZipWriter::Finish() const {
    zip_error_t err;
    zip_error_init(&err);
    std::unique_ptr<zip_source_t, SourceFreer> out(zip_source_buffer_create(nullptr, 0, 0, &err));
    if (!out) Fail("buffer", zip_error_strerror(&err));
    // The archive takes one reference to the buffer; ours keeps it alive past zip_close.
    zip_source_keep(out.get());
    ZipPtr za(zip_open_from_source(out.get(), ZIP_TRUNCATE, &err));
    if (!za) {
        // The text belongs to err, so it is copied before zip_error_fini frees it.
        std::string why = zip_error_strerror(&err);
        zip_error_fini(&err);
        zip_source_free(out.get());  // the reference the archive did not take
        Fail("open", why);
    }
    zip_error_fini(&err);
    for (auto& e : entries_) {
        // The entry's bytes outlive zip_close, so libzip may read them in place.
        zip_source_t* s = zip_source_buffer(za.get(), e.bytes.data(), e.bytes.size(), 0);
        if (!s) Fail(e.name, zip_strerror(za.get()));
        // On success the archive owns s; on failure it is still ours and must be freed here.
        zip_int64_t i = zip_file_add(za.get(), e.name.c_str(), s, ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            zip_source_free(s);
            Fail(e.name, zip_strerror(za.get()));
        }
        zip_file_set_mtime(za.get(), static_cast<zip_uint64_t>(i), kFixedTime, 0);
        // Deflate needs no call, being what libzip uses by default.
        if (compression_ == Compression::Store &&
            zip_set_file_compression(za.get(), static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0) != 0)
            Fail(e.name, zip_strerror(za.get()));
    }
    if (zip_close(za.get()) != 0) Fail("close", zip_strerror(za.get()));
    // A successful zip_close has already freed the archive, so the pointer must let go of it
    // without closing it again.
    za.release();

    std::vector<std::uint8_t> bytes;
    zip_stat_t st;
    // The buffer holds the finished archive only after zip_close, and its size is known only from
    // this stat.
    if (zip_source_stat(out.get(), &st) != 0 || zip_source_open(out.get()) != 0)
        Fail("read back", zip_error_strerror(zip_source_error(out.get())));
    bytes.resize(static_cast<std::size_t>(st.size));
    zip_int64_t n = zip_source_read(out.get(), bytes.data(), bytes.size());
    zip_source_close(out.get());
    if (n < 0 || static_cast<std::uint64_t>(n) != st.size) Fail("read back", "short read");
    return bytes;
}

AssetBundleWriter::AssetBundleWriter(std::string bundleName, ZipWriter::Compression compression)
    : name_(std::move(bundleName)), compression_(compression) {
    // Checks the member, because bundleName has been moved from by now.
    if (!IsUtf8(name_)) throw std::invalid_argument("bundle name is not UTF-8");
}

void AssetBundleWriter::Add(std::string assetName, AssetKind kind, std::vector<std::uint8_t> bytes,
                            nlohmann::json extra) {
    if (assetName.empty()) throw std::invalid_argument("asset with an empty name");
    if (!IsUtf8(assetName)) throw std::invalid_argument("asset name is not UTF-8");
    if (!extra.is_object()) throw std::invalid_argument("fields of asset " + assetName + " are no object");
    // Finish writes these three keys into the same object and would overwrite the caller's values.
    for (const char* key : {"name", "kind", "entry"})
        if (extra.contains(key))
            throw std::invalid_argument("asset " + assetName + ": field \"" + key + "\" is reserved");
    rows_.push_back({std::move(assetName), kind, std::move(extra), std::move(bytes)});
}

void AssetBundleWriter::AddText(std::string assetName, const std::string& text) {
    Add(std::move(assetName), AssetKind::Text, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::uint8_t> AssetBundleWriter::Finish() const {
    // Asset names may repeat and may hold anything, so entries are named by position instead.
    nlohmann::json table = {{"name", name_}, {"assets", nlohmann::json::array()}};
    ZipWriter zw(compression_);
    // Both loops derive the entry name from the row's position, so they must stay in step: the
    // third row is "assets/2" in the table and in the archive. Two assets of the same name thus
    // get separate entries, which ZipWriter would otherwise refuse as repeated.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Row& r = rows_[i];
        nlohmann::json row = r.extra;
        row["name"] = r.name;
        row["kind"] = AssetKindName(r.kind);
        row["entry"] = "assets/" + std::to_string(i);
        table["assets"].push_back(std::move(row));
    }
    // Added first because the archive keeps the order of adding.
    zw.Add(AssetBundle::kTableEntry, table.dump(2));
    for (std::size_t i = 0; i < rows_.size(); ++i) zw.Add("assets/" + std::to_string(i), rows_[i].bytes);
    return zw.Finish();
}

}  // namespace engine
