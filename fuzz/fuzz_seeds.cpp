// Writes the generated seed inputs of the archive targets: fuzz_seeds DIR makes DIR/<target>/<seed>.
// Bundles and archives are built by the project's own writers, so the seeds follow the formats as
// they change; the text seeds are committed under fuzz/corpus/.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz/FuzzSupport.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetBundleWriter.h"
#include "platform/engine/BundleName.h"
#include "platform/engine/Texture2D.h"
#include "platform/pbproc/pbproc.h"
#include "script/CryptographHelper.h"

namespace fs = std::filesystem;
using engine::AssetBundleWriter;
using engine::AssetKind;
using engine::ZipWriter;
using jexfuzz::Bytes;

namespace {

fs::path g_out;

// The target's name becomes the folder, so it must match the fuzz target that reads the seed.
void Seed(const std::string& target, const std::string& name, std::span<const std::uint8_t> bytes) {
    jexfuzz::WriteFile(g_out / target / name, bytes);
}
// A string_view carries its length, so NUL bytes inside the text are written too.
void Seed(const std::string& target, const std::string& name, std::string_view text) {
    auto b = Bytes(text);
    Seed(target, name, b);
}

// The name label is added twice with different text, so a name repeats, and the sprite names a
// texture, atlas, that is not added here.
std::vector<std::uint8_t> UiBundle(ZipWriter::Compression c) {
    AssetBundleWriter w("ui/common.u3d", c);
    w.AddText("label", "first");
    w.Add("config", AssetKind::Data, Bytes(R"({"speed": 3, "names": ["a", "b"]})"));
    w.AddText("label", "second");
    w.Add("icon", AssetKind::Sprite, Bytes("PNG"), {{"texture", "atlas"}, {"rect", {0, 0, 8, 4}}});
    return w.Finish();
}

// Four bytes a pixel, each of them 200: 8 by 4 takes 128 bytes. The cast comes first, so the
// product is computed as size_t and not as int.
std::vector<std::uint8_t> Png(int w, int h) {
    return engine::Texture2D(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 200))
        .EncodePng();
}

// Templates, a scene, a texture and sprites: what the asset loads decode.
std::vector<std::uint8_t> ObjectsBundle() {
    AssetBundleWriter w("ui/objects.u3d", ZipWriter::Compression::Store);
    w.Add("Canvas", AssetKind::Template,
          Bytes(R"({"name": "Canvas", "layer": 5, "transform": {"type": "Engine.RectTransform",)"
                R"( "fields": {"sizeDelta": [800, 600]}}, "components": [{"type": "Engine.Camera",)"
                R"( "enabled": false, "fields": {"cullingMask": 32}}], "children": [{"name": "Panel",)"
                R"( "active": false}]})"));
    w.Add("town", AssetKind::Scene,
          Bytes(R"({"roots": [{"name": "Hall"}, {"name": "Gate", "children": [{"name": "Door"}]}]})"));
    w.Add("atlas", AssetKind::Texture, Png(8, 4));
    // Two forms of sprite: icon has no bytes of its own and cuts 4 by 2 pixels from the 8 by 4
    // atlas, while badge carries its own PNG and names no texture.
    w.Add("icon", AssetKind::Sprite, {}, {{"texture", "atlas"}, {"rect", {0, 0, 4, 2}}, {"pivot", {0, 0}}});
    w.Add("badge", AssetKind::Sprite, Png(2, 2));
    return w.Finish();
}

std::vector<std::uint8_t> ManifestBundle() {
    AssetBundleWriter w(engine::kManifestBundleName, ZipWriter::Compression::Store);
    w.Add(engine::kManifestAssetName, AssetKind::Manifest,
          Bytes(R"({"bundles": [{"name": "common.u3d"},)"
                R"( {"name": "ui.hd.u3d", "dependencies": ["common.u3d"], "variant": "hd"}]})"));
    return w.Finish();
}

std::vector<std::uint8_t> ScriptBundle() {
    AssetBundleWriter w("lua", ZipWriter::Compression::Store);
    // The harness expects only text assets, the last of each name: game_ui and the later main. The
    // data asset settings must stay out of the cache.
    w.AddText("main", "require \"game.ui\"\n");
    w.AddText("game_ui", "return {on_start = function(self) end}\n");
    w.Add("settings", AssetKind::Data, Bytes(R"({"x": 1})"));
    w.AddText("main", "-- a later copy replaces the first\n");
    return w.Finish();
}

void AssetBundleSeeds() {
    const std::string t = "fuzz_asset_bundle";
    Seed(t, "store.u3d", UiBundle(ZipWriter::Compression::Store));
    Seed(t, "deflate.u3d", UiBundle(ZipWriter::Compression::Deflate));
    Seed(t, "manifest.u3d", ManifestBundle());
    Seed(t, "objects.u3d", ObjectsBundle());
    Seed(t, "empty.u3d", AssetBundleWriter("empty", ZipWriter::Compression::Store).Finish());
    using namespace std::string_view_literals;
    // Pieces divided by NUL: the index first, then entry names and their bytes in turn, such as
    // t.txt and hello. The sv suffix covers the whole joined literal and keeps its length; without
    // it the text would end at the first NUL. The sprite s shares t.txt, so its bytes are no
    // image.
    Seed(t, "parts",
         R"({"name": "b", "assets": [{"name": "t", "kind": "text", "entry": "t.txt"},)"
         R"( {"name": "d", "kind": "data", "entry": "d.json"},)"
         R"( {"name": "AssetBundleManifest", "kind": "manifest", "entry": "m.json"},)"
         R"( {"name": "s", "kind": "sprite", "entry": "t.txt", "rect": [0, 0, 1, 1]}]})"
         "\0t.txt\0hello\0d.json\0{\"x\": [1, 2.5, null]}\0m.json\0"
         R"({"bundles": [{"name": "a.u3d", "dependencies": ["b.u3d"]}, {"name": "b.u3d"}]})"sv);
}

void ScriptBundleSeeds() {
    const std::string t = "fuzz_script_bundle";
    // The harness tries each input as cipher text and also as a plain bundle that it encrypts
    // itself. One seed suits each way, as long as the key and IV here are the harness's own.
    auto plain = ScriptBundle();
    Seed(t, "plain.u3d", plain);
    Seed(t, "lua.u3d", jex::CryptographHelper::Encrypt(plain, jexfuzz::kScriptKey, jexfuzz::kScriptIv));
}

void UnpackSeeds() {
    const std::string t = "fuzz_unpack_files";
    ZipWriter store(ZipWriter::Compression::Store);
    store.Add("a.txt", std::string("hello"));
    store.Add("dir/b.txt", std::string("inside"));
    Seed(t, "store.zip", store.Finish());
    ZipWriter deflate;
    deflate.Add("patch/1705/android/lua.u3d", std::string(200, 'x'));
    Seed(t, "deflate.zip", deflate.Finish());
    using namespace std::string_view_literals;
    // Heads and bytes in pairs, the head's first letter being the kind: ddir with empty bytes is
    // the folder dir. The head f./c makes the entry ./c, which the harness expects on disk as c.
    Seed(t, "parts", "fa.txt\0hello\0ddir\0\0fdir/b.txt\0inside\0f./c\0dot\0"sv);
    // Names that climb out or are absolute, a symlink whose bytes are its destination, and a file
    // whose four 0xff bytes set every mode bit.
    Seed(t, "parts-hostile", "f../up.txt\0x\0l./link\0/etc\0x./mode\0\xff\xff\xff\xff\0f/abs\0y"sv);
}

// A frame of the packet library under the settings that fuzz_pbproc_decode reads from its first two
// bytes, which come first.
std::vector<std::uint8_t> PacketSeed(bool little, std::uint8_t flag, std::uint8_t magic, bool compress,
                                     std::string_view body) {
    // These settings outlive the call, so all four are set each time and no frame depends on the
    // seed made before it.
    pbproc_set_little_endian(little);
    pbproc_set_expected_flag(flag);
    pbproc_set_magic_code(magic);
    pbproc_set_encode_compress(compress);
    int n = 0;
    auto* f = static_cast<const std::uint8_t*>(pbproc_encode(
        reinterpret_cast<const std::uint8_t*>(body.data()), static_cast<int>(body.size()), &n, 513, 7));
    if (!f) throw std::runtime_error("pbproc_encode refused a seed");
    // Bit 0 is the byte order and the flag starts at bit 1: big-endian with flag 9 gives 18,
    // little-endian with flag 0 gives 1. A flag above 127 would lose its top bit in the cast.
    std::vector<std::uint8_t> seed = {static_cast<std::uint8_t>((little ? 1 : 0) | flag << 1), magic};
    seed.insert(seed.end(), f, f + n);
    return seed;
}

void PacketSeeds() {
    const std::string body = "\x08\x96\x01\x12\x07testing, a protobuf body repeated repeated repeated";
    Seed("fuzz_pbproc_decode", "plain", PacketSeed(true, 0, 0, false, body));
    Seed("fuzz_pbproc_decode", "empty", PacketSeed(true, 0, 0, false, ""));
    Seed("fuzz_pbproc_decode", "compressed", PacketSeed(true, 0, 0, true, body));
    Seed("fuzz_pbproc_decode", "big-endian-flag-magic", PacketSeed(false, 9, 0x5A, true, body));
    // A stream of frames of several sizes, one of them compressed, for the reassembly.
    std::vector<std::uint8_t> stream = {0x2A, 0};
    for (auto [len, compress] : {std::pair{0, false}, {3, false}, {700, true}, {6000, false}, {1, false}}) {
        auto f = PacketSeed(true, 0, 0, compress, std::string(static_cast<std::size_t>(len), 'r'));
        // Skips the two settings bytes of PacketSeed, because the stream has its own two at the
        // front: the chunk size seed and the clear count, where 0 means never.
        stream.insert(stream.end(), f.begin() + 2, f.end());
    }
    Seed("fuzz_reassembly", "frames", stream);
    // Of the five frames the harness then expects the first three, with bodies of 0, 3 and 700
    // bytes.
    stream[1] = 3;  // cleared by the third frame's callback
    Seed("fuzz_reassembly", "cleared", stream);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 2;
    }
    g_out = argv[1];
    try {
        // The first exception ends the run with exit code 1; seeds written before it stay.
        AssetBundleSeeds();
        ScriptBundleSeeds();
        UnpackSeeds();
        PacketSeeds();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
