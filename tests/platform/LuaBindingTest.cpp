// Registered native types as scripts see them: names, members, overloads, enums, constructors,
// operators, out parameters, bytes, delegates and events, base types, and the conversion errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/Event.h"
#include "tests/platform/LuaTestFixture.h"

namespace {

enum class Color { Red = 1, Green = 2, Blue = 4 };

class Counter {
  public:
    Counter() { ++instances; }
    explicit Counter(int v) : value(v) { ++instances; }

    int value = 0;
    std::function<int(int)> transform;
    engine::Event<int> changed;

    int Add(int n) { return value += n; }
    int AddTwo(int a, int b) { return value += a + b; }
    std::string AddText(const std::string& s) const { return s + std::to_string(value); }
    double Half() const { return value / 2.0; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    std::string label() const { return "#" + std::to_string(value); }
    int Apply(int x) const { return transform ? transform(x) : -1; }
    void Fire(int v) { changed.Invoke(v); }
    int Handlers() const { return static_cast<int>(changed.size()); }

    static int instances;
    static int limit;
    static int Instances() { return instances; }
    static int Twice(int x) { return 2 * x; }
    static std::tuple<bool, int, std::string> TryParse(const std::string& s) {
        if (s.empty() || !std::all_of(s.begin(), s.end(), ::isdigit)) return {false, 0, "not a number"};
        return {true, std::stoi(s), "ok"};
    }
    static std::vector<std::uint8_t> Reverse(std::vector<std::uint8_t> b) {
        std::reverse(b.begin(), b.end());
        return b;
    }
    static std::string Echo(const std::string& s) { return s; }
    static int Paint(Color c) { return static_cast<int>(c); }
    static Color Favourite() { return Color::Blue; }
    static std::int8_t Narrow(std::int8_t v) { return v; }
    static int Sum(const std::vector<int>& v) {
        int s = 0;
        for (int x : v) s += x;
        return s;
    }
    static std::vector<std::string> Words(int n) {
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i) out.push_back("w" + std::to_string(i));
        return out;
    }
    static std::string Maybe(std::optional<int> v) { return v ? std::to_string(*v) : "none"; }
    static std::string Keys(const std::map<std::string, int>& m) {
        std::string out;
        for (auto& [k, v] : m) out += k + "=" + std::to_string(v) + ";";
        return out;
    }
    static std::string TypeNameOf(const jexlua::TypeArg& t) {
        return (t.info ? "registered " : "unknown ") + t.name;
    }
    static std::string Join(jexlua::VarArgs args) {
        std::string out;
        for (int i = 0; i < args.size(); ++i) out += (i ? "|" : "") + args.ToString(i);
        return out;
    }
    static void Fail(std::string message) { throw std::runtime_error(message); }
    static int Thrower(int) { throw 42; }

  private:
    std::string name_;
};
int Counter::instances = 0;
int Counter::limit = 10;

struct Vec2 {
    double x = 0, y = 0;
    Vec2() = default;
    Vec2(double x_, double y_) : x(x_), y(y_) {}
    Vec2 Plus(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 Negated() const { return {-x, -y}; }
    bool Equals(const Vec2& o) const { return x == o.x && y == o.y; }
    bool Shorter(const Vec2& o) const { return LengthSquared() < o.LengthSquared(); }
    int LengthSquared() const { return static_cast<int>(x * x + y * y); }
    std::string ToString() const {
        return "Vec2(" + std::to_string(static_cast<int>(x)) + ", " + std::to_string(static_cast<int>(y)) +
               ")";
    }
    static Vec2 Zero() { return {}; }
};

class Animal {
  public:
    virtual ~Animal() = default;
    virtual std::string Speak() const { return "..."; }
    std::string Name() const { return name; }
    std::string name = "animal";
    static std::string Describe(const Animal& a) { return a.Name() + " says " + a.Speak(); }
    static std::shared_ptr<Animal> MakeDog();
    static std::string Kind() { return "animal kind"; }
};
class Dog : public Animal {
  public:
    Dog() { name = "dog"; }
    std::string Speak() const override { return "woof"; }
    std::string Fetch() const { return "stick"; }
};
class Puppy : public Dog {
  public:
    Puppy() { name = "puppy"; }
    std::string Speak() const override { return "yip"; }
};
std::shared_ptr<Animal> Animal::MakeDog() {
    return std::make_shared<Dog>();
}

std::string DescribeCounter(const Counter& c) {
    return "Counter " + std::to_string(c.value);
}
int CounterAt(const Counter& c, int i) {
    return c.value * i;
}
void CounterSetAt(Counter& c, int i, int v) {
    c.value = i * v;
}

void RegisterCounter(lua_State* L) {
    jexlua::Class<Counter>(L, "Test.Counter")
        .Constructors<jexlua::Ctor<>, jexlua::Ctor<int>>()
        .Field<&Counter::value>("value")
        .Overloads<&Counter::Add, &Counter::AddTwo, &Counter::AddText>("Add")
        .Method<&Counter::Half>("Half")
        .Property<&Counter::name, &Counter::setName>("name")
        .Property<&Counter::label>("label")
        .Field<&Counter::transform>("transform")
        .Method<&Counter::Apply>("Apply")
        .Event<&Counter::changed>("changed")
        .Method<&Counter::Fire>("Fire")
        .Method<&Counter::Handlers>("Handlers")
        .Method<&DescribeCounter>("Describe")
        .Indexer<&CounterAt, &CounterSetAt>()
        .StaticProperty<&Counter::Instances>("instances")
        .StaticField<&Counter::limit>("limit")
        .Constant("MAX", 100)
        .Static<&Counter::Twice>("Twice")
        .Static<&Counter::TryParse>("TryParse")
        .Static<&Counter::Reverse>("Reverse")
        .Static<&Counter::Echo>("Echo")
        .Static<&Counter::Paint>("Paint")
        .Static<&Counter::Favourite>("Favourite")
        .Static<&Counter::Narrow>("Narrow")
        .Static<&Counter::Sum>("Sum")
        .Static<&Counter::Words>("Words")
        .Static<&Counter::Maybe>("Maybe")
        .Static<&Counter::Keys>("Keys")
        .Static<&Counter::TypeNameOf>("TypeNameOf")
        .Static<&Counter::Join>("Join")
        .Static<&Counter::Fail>("Fail")
        .Static<&Counter::Thrower>("Thrower");
    jexlua::Enum<Color>(L, "Test.Color",
                        {{"Red", Color::Red}, {"Green", Color::Green}, {"Blue", Color::Blue}});
}

void RegisterVec2(lua_State* L) {
    jexlua::Class<Vec2>(L, "Test.Vec2")
        .Constructors<jexlua::Ctor<>, jexlua::Ctor<double, double>>()
        .Field<&Vec2::x>("x")
        .Field<&Vec2::y>("y")
        .Static<&Vec2::Zero>("Zero")
        .Meta<&Vec2::Plus>("__add")
        .Meta<&Vec2::Negated>("__unm")
        .Meta<&Vec2::Equals>("__eq")
        .Meta<&Vec2::Shorter>("__lt")
        .Meta<&Vec2::LengthSquared>("__len")
        .Meta<&Vec2::ToString>("__tostring");
}

// Derived types first: the order of registrations does not matter.
void RegisterAnimals(lua_State* L) {
    jexlua::Class<Puppy, Dog>(L, "Test.Puppy").Constructor<>();
    jexlua::Class<Dog, Animal>(L, "Test.Dog").Constructor<>().Method<&Dog::Fetch>("Fetch");
    jexlua::Class<Animal>(L, "Test.Animal")
        .Constructor<>()
        .Method<&Animal::Speak>("Speak")
        .Method<&Animal::Name>("Name")
        .Field<&Animal::name>("name")
        .Static<&Animal::Describe>("Describe")
        .Static<&Animal::MakeDog>("MakeDog")
        .StaticProperty<&Animal::Kind>("kind");
}

class LuaBinding : public jextest::LuaTest {
  protected:
    void SetUp() override {
        LuaTest::SetUp();
        for (auto reg : {RegisterCounter, RegisterVec2, RegisterAnimals}) reg(lua->state());
        lua->DoString("Counter, Vec2, Color = Test.Counter, Test.Vec2, Test.Color");
    }
};

TEST_F(LuaBinding, DottedNamesMakeNestedTablesInEitherOrder) {
    auto reg = [](lua_State* L) {
        jexlua::Class<Counter>(L, "DownloadManager.Request").Constructor<>();
        jexlua::Class<Vec2>(L, "DownloadManager").Static<&Vec2::Zero>("Zero");
        jexlua::Class<Animal>(L, "JexLib.Log.LoggerHelper").Constructor<>();
    };
    reg(lua->state());
    EXPECT_EQ(Eval("type(JexLib), type(JexLib.Log), type(JexLib.Log.LoggerHelper)"), "table,table,table");
    EXPECT_EQ(Eval("JexLib.Log.LoggerHelper():Name()"), "animal");
    EXPECT_EQ(Eval("DownloadManager.Request().value, tostring(DownloadManager.Zero())"), "0,Vec2(0, 0)");
    EXPECT_EQ(Eval("rawequal(Test.Counter, Counter), type(Test.Color)"), "true,table");
}

TEST_F(LuaBinding, MembersAsScriptsUseThem) {
    struct Case {
        const char* exprs;
        const char* expected;
    };
    const Case cases[] = {
        // constructors: calling the type table, or New; overloads by count
        {"Counter().value, Counter(3).value, Counter.New(4).value", "0,3,4"},
        // methods and overloads by count and type
        {"Counter(4):Add(2)", "6"},
        {"Counter(1):Add(2, 3)", "6"},
        {"Counter(1):Add('x')", "x1"},
        {"Counter(9):Half()", "4.5"},
        {"Counter(2):Describe()", "Counter 2"},
        // fields and properties, read and written
        {"(function() local c = Counter(); c.value = 7; c.name = 'n'; return c.value, c.name, c.label end)()",
         "7,n,#7"},
        {"Counter().missing", "nil"},
        // non-string keys go to the indexer
        {"(function() local c = Counter(3); local a = c[2]; c[4] = 5; return a, c.value end)()", "6,20"},
        // statics: functions, properties, fields, constants
        {"Counter.Twice(21), Counter.MAX, Counter.limit", "42,100,10"},
        {"(function() Counter.limit = 5; return Counter.limit end)()", "5"},
        {"Counter.instances > 0", "true"},
        // out parameters are extra results
        {"Counter.TryParse('12')", "true,12,ok"},
        {"Counter.TryParse('x')", "false,0,not a number"},
        // enums are tables of integers and cross as integers
        {"Color.Red, Color.Green, Color.Blue, Counter.Paint(Color.Green), Counter.Favourite()", "1,2,4,2,4"},
        // containers and optional values
        {"Counter.Sum({1, 2, 3}), Counter.Sum({})", "6,0"},
        {"table.concat(Counter.Words(3), ' ')", "w1 w2 w3"},
        {"Counter.Maybe(), Counter.Maybe(nil), Counter.Maybe(3)", "none,none,3"},
        {"Counter.Keys({b = 2, a = 1})", "a=1;b=2;"},
        {"Counter.Join(1, 'two', nil, true)", "1|two|nil|true"},
        // a type argument: the type table, or its name
        {"Counter.TypeNameOf(Counter), Counter.TypeNameOf('Test.Vec2'), Counter.TypeNameOf('Nope')",
         "registered Test.Counter,registered Test.Vec2,unknown Nope"},
        // operators
        {"Vec2(1, 2) + Vec2(3, 4), -Vec2(1, 2), #Vec2(3, 4)", "Vec2(4, 6),Vec2(-1, -2),25"},
        {"Vec2(1, 2) == Vec2(1, 2), Vec2(1, 2) == Vec2(1, 3), Vec2(1, 2) < Vec2(3, 0)", "true,false,true"},
        {"Vec2(1, 2) == Counter(1)", "false"},
        // a value returned by value is a copy that scripts can change
        {"(function() local v = Vec2.Zero(); v.x = 3; return v, Vec2.Zero() end)()", "Vec2(3, 0),Vec2(0, 0)"},
        // bound functions work inside coroutines
        {"coroutine.wrap(function() return Counter(2):Add(3) end)()", "5"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.exprs), c.expected) << c.exprs;
}

TEST_F(LuaBinding, BadCallsRaiseClearErrors) {
    struct Case {
        const char* code;
        const char* expected;  // a part of the message
    };
    const Case cases[] = {
        {"Counter.Twice('x')",
         "test:1: bad argument #1 to 'Test.Counter.Twice' (number expected, got string)"},
        {"Counter.Twice(1.5)",
         "bad argument #1 to 'Test.Counter.Twice' (number has no integer representation)"},
        {"Counter.Twice()", "bad argument #1 to 'Test.Counter.Twice' (number expected, got no value)"},
        {"Counter.Narrow(300)", "bad argument #1 to 'Test.Counter.Narrow' (integer out of range)"},
        {"Counter.Sum({1, 'x'})", "bad element #2: number expected, got string"},
        {"Counter(1):Add({})", "no overload of 'Test.Counter.Add' takes (Test.Counter, table)"},
        {"Counter(1).Half(5)", "bad argument #1 to 'Test.Counter.Half' (Test.Counter expected, got number)"},
        {"Counter(1).Describe(Vec2())",
         "bad argument #1 to 'Test.Counter.Describe' (Test.Counter expected, got Test.Vec2)"},
        {"Counter(1).name = {}", "invalid value for Test.Counter.name (string expected, got table)"},
        {"Counter(1).label = 'x'", "Test.Counter.label is read-only"},
        {"Counter(1).nope = 1", "Test.Counter has no field or property 'nope'"},
        {"Counter.instances = 1", "Test.Counter.instances is read-only"},
        {"local _ = Vec2(1, 2) < Counter(1)", "Test.Vec2 expected, got Test.Counter"},
        {"Test.Color()", "attempt to call a table value"},
        // Every registered function names itself by its full name, also where Lua knows no name
        // for the call: a constructor called through its type, a function handed to pcall.
        {"Counter('x')", "no overload of 'Test.Counter' takes (string)"},
        {"Vec2(1, {})", "no overload of 'Test.Vec2' takes (number, table)"},
        {"Test.Counter.New('x')", "no overload of 'Test.Counter' takes (string)"},
        {"local ok, e = pcall(Counter.Twice, 'x'); error(e, 0)",
         "bad argument #1 to 'Test.Counter.Twice' (number expected, got string)"},
        // called as a method, the object is not counted, as in Lua's own messages
        {"Counter(1):Apply('x')", "bad argument #1 to 'Test.Counter.Apply' (number expected, got string)"},
        {"local c = Counter(1); c.Apply(c, 'x')",
         "bad argument #2 to 'Test.Counter.Apply' (number expected, got string)"},
        {"local _ = Vec2(1, 2) + 5", "bad argument #2 to 'Test.Vec2.__add' (Test.Vec2 expected, got number)"},
    };
    for (const auto& c : cases) {
        std::string e = ErrorOf(c.code);
        EXPECT_NE(e.find(c.expected), std::string::npos) << c.code << " -> " << e;
    }
}

TEST_F(LuaBinding, NativeExceptionsReachTheScriptAsLuaErrors) {
    // A message longer than any small-string buffer: its heap copy must be freed on the way out.
    std::string longMessage(200, 'x');
    EXPECT_EQ(ErrorOf("Counter.Fail('" + longMessage + "')"), "test:1: " + longMessage);
    EXPECT_EQ(ErrorOf("Counter.Thrower(1)"), "test:1: unknown native exception");
    // The script goes on after catching it.
    EXPECT_EQ(Eval("pcall(Counter.Fail, 'boom')"), "false,boom");
    auto r = lua->TryCall("Test.Counter.Fail", "from native");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.message.find("from native"), std::string::npos);
}

TEST_F(LuaBinding, ByteStringsKeepEveryByte) {
    EXPECT_EQ(Eval("#Counter.Reverse('a\\0b\\255'), Counter.Reverse('a\\0b\\255') == '\\255b\\0a'"),
              "4,true");
    EXPECT_EQ(Eval("#Counter.Echo('x\\0y'), Counter.Echo('x\\0y') == 'x\\0y'"), "3,true");
    std::vector<std::uint8_t> bytes{0, 1, 0, 255};
    lua->SetGlobal("blob", bytes);
    EXPECT_EQ(Eval("#blob, blob:byte(1, -1)"), "4,0,1,0,255");
    EXPECT_EQ(lua->Global("blob").As<std::vector<std::uint8_t>>(), bytes);
}

TEST_F(LuaBinding, DelegatesHoldScriptFunctions) {
    auto c = std::make_shared<Counter>(1);
    lua->SetGlobal("c", c);
    lua->DoString("double = function(x) return x * 2 end; c.transform = double");
    EXPECT_EQ(c->Apply(5), 10);
    EXPECT_EQ(Eval("c:Apply(7), rawequal(c.transform, double)"), "14,true");
    // Native code may call back into Lua while a script's coroutine is running.
    EXPECT_EQ(Eval("coroutine.wrap(function() local r = c:Apply(4); coroutine.yield(r) end)()"), "8");

    // A native function given to Lua is callable there.
    c->transform = [](int x) { return x + 100; };
    EXPECT_EQ(Eval("c.transform(1), c:Apply(2)"), "101,102");

    // A failing script function is logged with its traceback; the native caller gets a default.
    lua->DoString("c.transform = function(x) error('no ' .. x) end");
    EXPECT_EQ(c->Apply(3), 0);
    EXPECT_TRUE(Logged(engine::LogType::Error, "no 3"));
    EXPECT_TRUE(Logged(engine::LogType::Error, "stack traceback:"));

    lua->DoString("c.transform = nil");
    EXPECT_FALSE(c->transform);
}

TEST_F(LuaBinding, EventsAddAndRemoveScriptFunctions) {
    auto c = std::make_shared<Counter>();
    lua->SetGlobal("c", c);
    lua->DoString(R"(
        seen = {}
        function a(v) seen[#seen + 1] = 'a' .. v end
        function b(v) seen[#seen + 1] = 'b' .. v end
        c:add_changed(a); c:add_changed(b); c:add_changed(a)
    )");
    c->Fire(1);
    EXPECT_EQ(Eval("table.concat(seen, ' ')"), "a1 b1 a1");
    lua->DoString("seen = {}; c:remove_changed(a); c:Fire(2); c:remove_changed(function() end)");
    EXPECT_EQ(Eval("table.concat(seen, ' '), c:Handlers()"), "a2 b2,2");
    lua->DoString("c:remove_changed(a); c:remove_changed(b)");
    EXPECT_EQ(c->changed.size(), 0u);
}

TEST_F(LuaBinding, BaseMembersResolveAndDerivedObjectsPassAsBase) {
    struct Case {
        const char* exprs;
        const char* expected;
    };
    const Case cases[] = {
        {"Test.Dog():Speak(), Test.Dog():Name(), Test.Dog().name", "woof,dog,dog"},
        {"Test.Dog():Fetch(), Test.Animal().Fetch", "stick,nil"},
        {"Test.Puppy():Speak(), Test.Puppy():Fetch(), Test.Puppy():Name()", "yip,stick,puppy"},
        {"Test.Animal.Describe(Test.Dog()), Test.Animal.Describe(Test.Puppy())",
         "dog says woof,puppy says yip"},
        // statics of the base are reached through the derived type table
        {"Test.Dog.Describe(Test.Animal()), Test.Puppy.kind", "animal says ...,animal kind"},
        // a shared Animal that is a Dog arrives as a Dog
        {"Test.Animal.MakeDog():Fetch()", "stick"},
        {"(function() local p = Test.Puppy(); p.name = 'rex'; return p:Name() end)()", "rex"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.exprs), c.expected) << c.exprs;
}

TEST_F(LuaBinding, SharedObjectsKeepTheirIdentity) {
    auto c = std::make_shared<Counter>(5);
    lua->SetGlobal("a", c);
    lua->SetGlobal("b", c);
    EXPECT_EQ(Eval("rawequal(a, b), ({[a] = 'found'})[b]"), "true,found");
    // Lua keeps the object alive while it holds it.
    std::weak_ptr<Counter> weak = c;
    c.reset();
    EXPECT_EQ(Eval("a.value"), "5");
    lua->DoString("a, b = nil, nil");
    lua->CollectGarbage();
    EXPECT_TRUE(weak.expired());
}

}  // namespace

namespace {
struct Raw {};
// Leaves its argument and a stray value under its result: unbalanced.
int Leaky(lua_State* L) {
    lua_pushinteger(L, 1);
    lua_pushinteger(L, 2);
    return 1;
}
int Tidy(lua_State* L) {
    lua_pushinteger(L, lua_gettop(L));
    return 1;
}
}  // namespace

#ifndef NDEBUG
TEST_F(LuaBinding, HandWrittenFunctionsMustLeaveOnlyTheirResults) {
    jexlua::Class<Raw>(lua->state(), "Raw").RawStatic<&Leaky>("Leaky").RawStatic<&Tidy>("Tidy");
    EXPECT_EQ(Eval("Raw.Tidy('a', 'b')"), "2");
    EXPECT_DEATH(lua->TryDoString("Raw.Leaky('a')", "=test"), "Lua stack unbalanced in .*Leaky");
}
#endif
