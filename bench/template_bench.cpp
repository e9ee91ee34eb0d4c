// Instantiating an object template of 1,000 objects (a root, 9 panels of 10 rows of 10 cells), read
// from a bundle made with the bundle writer: every object has a rect transform and a component with
// three plain fields and a reference to its parent (re-pointed in the copy). The baseline is the
// same tree made by hand in the same run: Create with the transform type, AddComponent, the fields
// set and the reference pointed. Reports the microseconds per object of the copy.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/BestTimes.h"
#include "platform/engine/Asset.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetBundleWriter.h"
#include "platform/engine/ComponentTypes.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StaticReset.h"

namespace {

// Two benchmarks each build one tree per iteration, one by copying a prototype, the other object
// by object through Make, and destroy it outside the timed span. Tree describes the prototype as
// JSON, and Loaded packs that into an in-memory bundle once and keeps the result for the run. Tree
// and Make have to agree on names, numbering and field values, or the ratio compares different
// work. The main function registers the component types first, and at the end drops the bundle
// before resetting the engine statics.
constexpr int kPanels = 9, kRows = 10, kCells = 10;
// 1 + 9 + 90 + 900 = 1000; the per-object figures divide by this, and the benchmark names state
// it.
constexpr int kObjects = 1 + kPanels + kPanels * kRows + kPanels * kRows * kCells;
static_assert(kObjects == 1000);

class Cell : public engine::Component {
    JEX_COMPONENT(Cell)
  public:
    std::string label;
    int index = 0;
    engine::Color tint = engine::Color::white();
    engine::Ref<engine::SceneObject> owner;
};
void CellFields(engine::ComponentType& t) {
    // These names must match the keys Object writes under "fields".
    t.Field("label", &Cell::label)
        .Field("index", &Cell::index)
        .Field("tint", &Cell::tint)
        .Reference("owner", &Cell::owner);
}
JEX_DEFINE_COMPONENT(Cell, engine::Component, "Bench.Cell", CellFields)

nlohmann::json Object(const std::string& name, int index, const std::string& parentPath) {
    nlohmann::json cell = {{"label", name}, {"index", index}, {"tint", {1, 0.5, 0.25, 1}}};
    // The root, index 0, gets no owner. The double braces make a JSON object with one key; single
    // braces would make a two-element array.
    if (index > 0) cell["owner"] = {{"path", parentPath}};
    return {{"name", name},
            {"transform", {{"type", "Engine.RectTransform"}, {"fields", {{"sizeDelta", {64, 32}}}}}},
            {"components", {{{"type", "Bench.Cell"}, {"fields", cell}}}},
            {"children", nlohmann::json::array()}};
}

// Numbers run parent first, depth first: Screen 0, P0 1, P0/R0 2, its cells 3 to 12, P0/R1 13, and
// P1 112. Owner paths leave out the root's name, so a cell in row 7 of panel 3 points at "P3/R7".
nlohmann::json Tree() {
    nlohmann::json root = Object("Screen", 0, "");
    int n = 1;
    for (int p = 0; p < kPanels; ++p) {
        std::string pp = "P" + std::to_string(p);
        nlohmann::json panel = Object(pp, n++, "");
        for (int r = 0; r < kRows; ++r) {
            std::string rp = pp + "/R" + std::to_string(r);
            nlohmann::json row = Object("R" + std::to_string(r), n++, pp);
            for (int c = 0; c < kCells; ++c)
                row["children"].push_back(Object("C" + std::to_string(c), n++, rp));
            // Moved in only once its cells are complete, which saves copying the subtree.
            panel["children"].push_back(std::move(row));
        }
        root["children"].push_back(std::move(panel));
    }
    return root;
}

struct Fixture {
    std::unique_ptr<engine::AssetBundle> bundle;
    engine::SceneObject* proto = nullptr;
};

// Built on the first call. The template benchmark calls this before its loop, so packing and
// loading stay out of the measured time.
Fixture& Loaded() {
    static Fixture f = [] {
        Fixture x;
        engine::AssetBundleWriter w("bench.u3d", engine::ZipWriter::Compression::Store);
        std::string text = Tree().dump();
        w.Add("Screen", engine::AssetKind::Template, std::vector<std::uint8_t>(text.begin(), text.end()));
        x.bundle = engine::AssetBundle::LoadFromMemory(w.Finish());
        x.proto = x.bundle->LoadAsset<engine::SceneObject>("Screen");
        if (!x.proto) {
            std::fprintf(stderr, "the template did not load\n");
            std::abort();
        }
        return x;
    }();
    return f;
}

void BM_instantiate_1000_template(benchmark::State& state) {
    engine::SceneObject* proto = Loaded().proto;
    for (auto _ : state) {
        engine::SceneObject* copy = engine::SceneObject::Instantiate(*proto);
        benchmark::DoNotOptimize(copy);
        // Destruction is untimed, yet happens every round so that copies don't pile up.
        state.PauseTiming();
        engine::DestroyImmediate(copy);
        state.ResumeTiming();
    }
}

engine::SceneObject* Make(const std::string& name, int index, engine::Transform* parent) {
    auto* o = engine::SceneObject::Create(name, parent, engine::RectTransform::StaticType());
    // The cast is unchecked and relies on Create having been given the RectTransform type.
    static_cast<engine::RectTransform*>(o->transform())->sizeDelta = {64, 32};
    auto* c = o->AddComponent<Cell>();
    c->label = name;
    c->index = index;
    c->tint = {1, 0.5f, 0.25f, 1};
    // Only the root has no parent, so its owner stays unset, as in Tree.
    if (parent) c->owner = parent->sceneObject();
    return o;
}

void BM_instantiate_1000_by_hand(benchmark::State& state) {
    for (auto _ : state) {
        int n = 0;
        engine::SceneObject* root = Make("Screen", n++, nullptr);
        for (int p = 0; p < kPanels; ++p) {
            auto* panel = Make("P" + std::to_string(p), n++, root->transform());
            for (int r = 0; r < kRows; ++r) {
                auto* row = Make("R" + std::to_string(r), n++, panel->transform());
                for (int c = 0; c < kCells; ++c) Make("C" + std::to_string(c), n++, row->transform());
            }
        }
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        engine::DestroyImmediate(root);
        state.ResumeTiming();
    }
}

// Both sides need the same settings for their best times to be comparable.
#define JEX_BENCH(fn) BENCHMARK(fn)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.1)
JEX_BENCH(BM_instantiate_1000_template);
JEX_BENCH(BM_instantiate_1000_by_hand);

}  // namespace

int main(int argc, char** argv) {
    // The template names its types by string, so registration comes before any benchmark can load
    // it.
    engine::RegisterComponentTypes(engine::EngineComponentTypes());
    (void)Cell::StaticType();
    jexbench::InitializeInterleaved(argc, argv);
    jexbench::BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double copy = reporter.Best("instantiate_1000_template"),
           hand = reporter.Best("instantiate_1000_by_hand");
    // Both times must be positive, which also keeps the division below from having a zero divisor.
    if (copy > 0 && hand > 0) {
        // Times are in seconds: a copy taking 0.0005 s gives 0.5 us per object.
        std::printf("FIGURE instantiate_us_per_object %.3f us\n", copy * 1e6 / kObjects);
        std::printf("FIGURE instantiate_by_hand_us_per_object %.3f us\n", hand * 1e6 / kObjects);
        std::printf("RATIO instantiate_1000_vs_by_hand %.3f\n", copy / hand);
    }
    benchmark::Shutdown();
    // The fixture is a static that would otherwise hold the bundle until after main returns, past
    // the reset below. Its proto must not be used from here on.
    Loaded().bundle.reset();
    engine::ResetStatics();
    return 0;
}
