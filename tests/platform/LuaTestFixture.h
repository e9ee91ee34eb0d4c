#pragma once
// A fresh Lua state per test, with J(...) defined: the tostring of every value, joined with ",".
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/lua/Binding.h"
#include "tests/support/TestEngine.h"

namespace jextest {

class LuaTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        lua = std::make_unique<jexlua::LuaServer>();
        lua->RegisterSupport();
        lua->DoString(R"(
            function J(...)
                local t = table.pack(...)
                for i = 1, t.n do t[i] = tostring(t[i]) end
                return table.concat(t, ",")
            end)");
    }
    void TearDown() override {
        lua.reset();
        EngineTest::TearDown();
    }

    // The values of a Lua expression list, through J; "error: <message>" when it fails.
    std::string Eval(const std::string& exprs) {
        auto r = lua->TryDoString("return J(" + exprs + ")", "=test");
        if (!r.ok()) return "error: " + r.error.message;
        return r.value.As<std::string>();
    }
    // The error that running `code` raises, as pcall in the script sees it ("no error" when none).
    std::string ErrorOf(const std::string& code) {
        auto r = lua->TryDoString("local ok, e = pcall(function() " + code +
                                      " end) if ok then return 'no error' end return tostring(e)",
                                  "=test");
        if (!r.ok()) return "error outside pcall: " + r.error.message;
        return r.value.As<std::string>();
    }

    // Makes the process's module loader serve this test's modules (added by AddModule, as text).
    void UseModules() {
        jexlua::SetModuleLoader([this](const std::string& name) -> const std::vector<std::uint8_t>* {
            auto it = modules.find(name);
            return it == modules.end() ? nullptr : &it->second;
        });
    }
    void AddModule(const std::string& name, const std::string& text) {
        modules[name] = std::vector<std::uint8_t>(text.begin(), text.end());
    }

    std::unique_ptr<jexlua::LuaServer> lua;
    std::map<std::string, std::vector<std::uint8_t>> modules;
};

}  // namespace jextest
