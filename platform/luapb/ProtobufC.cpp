#include "platform/luapb/ProtobufC.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/message.h>

#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/lua/LuaApi.h"

namespace {

namespace pb = google::protobuf;
using FD = pb::FieldDescriptor;

constexpr int kMaxDepth = 100;

struct Registry {
    pb::DescriptorPool pool;
    pb::DynamicMessageFactory factory{&pool};
    std::map<std::string, std::string> files;  // name -> the file as registered
};

class Collector : public pb::DescriptorPool::ErrorCollector {
  public:
    void AddError(const std::string& filename, const std::string& element, const pb::Message*, ErrorLocation,
                  const std::string& message) override {
        if (first.empty()) first = filename + ": " + (element.empty() ? "" : element + ": ") + message;
    }
    std::string first;
};

Registry& Reg(lua_State* L) {
    return *static_cast<Registry*>(lua_touserdata(L, lua_upvalueindex(1)));
}

const pb::Descriptor& Type(lua_State* L, const char* what) {
    size_t n = 0;
    const char* name = luaL_checklstring(L, 1, &n);  // raises before any C++ object exists
    const pb::Descriptor* d = Reg(L).pool.FindMessageTypeByName(std::string(name, n));
    if (!d)
        throw std::runtime_error(std::string(what) + ": unknown message type '" + std::string(name, n) + "'");
    return *d;
}

// Encoding: the Lua table at an absolute index into a message.
class Encoder {
  public:
    explicit Encoder(lua_State* L) : L(L) {}

    void Message(int t, pb::Message& m, const std::string& path, int depth) {
        const pb::Descriptor& d = *m.GetDescriptor();
        if (!lua_istable(L, t)) throw Error(path, std::string("table expected, got ") + luaL_typename(L, t));
        if (depth > kMaxDepth) throw Error(path, "nesting deeper than " + std::to_string(kMaxDepth));
        const void* self = lua_topointer(L, t);
        for (const void* p : open_)
            if (p == self) throw Error(path, "table cycle");
        open_.push_back(self);
        if (!lua_checkstack(L, 4)) throw Error(path, "Lua stack exhausted");
        lua_pushnil(L);
        while (lua_next(L, t) != 0) {
            if (lua_type(L, -2) != LUA_TSTRING) {
                std::string kind = luaL_typename(L, -2);
                lua_pop(L, 2);
                throw Error(path, "field names are strings, not " + kind);
            }
            size_t n = 0;
            const char* k = lua_tolstring(L, -2, &n);
            std::string key(k, n);
            const FD* f = d.FindFieldByName(key);
            if (!f) {
                lua_pop(L, 2);
                throw Error(path, "unknown field '" + key + "' of " + d.full_name());
            }
            const int v = lua_absindex(L, -1);
            const std::string at = path + "." + key;
            if (f->is_map())
                Map(v, m, *f, at, depth);
            else if (f->is_repeated())
                Repeated(v, m, *f, at, depth);
            else
                Single(v, m, *f, at, depth);
            lua_pop(L, 1);
        }
        open_.pop_back();
    }

  private:
    std::runtime_error Error(const std::string& path, const std::string& what) const {
        return std::runtime_error("encode " + path + ": " + what);
    }

    void Table(int v, const std::string& path) {
        if (!lua_istable(L, v)) throw Error(path, std::string("table expected, got ") + luaL_typename(L, v));
        const void* self = lua_topointer(L, v);
        for (const void* p : open_)
            if (p == self) throw Error(path, "table cycle");
    }

    void Repeated(int v, pb::Message& m, const FD& f, const std::string& path, int depth) {
        Table(v, path);
        const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, v));
        for (lua_Integer i = 1; i <= n; ++i) {
            lua_rawgeti(L, v, i);
            Value(lua_absindex(L, -1), m, f, path + "[" + std::to_string(i) + "]", depth, true);
            lua_pop(L, 1);
        }
    }

    void Map(int v, pb::Message& m, const FD& f, const std::string& path, int depth) {
        Table(v, path);
        const pb::Reflection& r = *m.GetReflection();
        lua_pushnil(L);
        while (lua_next(L, v) != 0) {
            pb::Message* entry = r.AddMessage(&m, &f);
            const FD& kf = *entry->GetDescriptor()->map_key();
            const FD& vf = *entry->GetDescriptor()->map_value();
            // A key of the wrong kind is an error like any value of the wrong kind.
            lua_pushvalue(L, -2);
            Value(lua_absindex(L, -1), *entry, kf, path + "[key]", depth, false);
            lua_pop(L, 1);
            Value(lua_absindex(L, -1), *entry, vf, path + "[value]", depth, false);
            lua_pop(L, 1);
        }
    }

    void Single(int v, pb::Message& m, const FD& f, const std::string& path, int depth) {
        Value(v, m, f, path, depth, false);
    }

    lua_Integer Integer(int v, const std::string& path, lua_Integer lo, lua_Integer hi) {
        int ok = 0;
        lua_Integer i = lua_type(L, v) == LUA_TNUMBER ? lua_tointegerx(L, v, &ok) : 0;
        if (!ok) throw Error(path, std::string("integer expected, got ") + luaL_typename(L, v));
        if (i < lo || i > hi) throw Error(path, "integer " + std::to_string(i) + " out of range");
        return i;
    }

    void Value(int v, pb::Message& m, const FD& f, const std::string& path, int depth, bool add) {
        const pb::Reflection& r = *m.GetReflection();
        switch (f.cpp_type()) {
            case FD::CPPTYPE_INT32: {
                auto x = static_cast<std::int32_t>(Integer(v, path, INT32_MIN, INT32_MAX));
                add ? r.AddInt32(&m, &f, x) : r.SetInt32(&m, &f, x);
                break;
            }
            case FD::CPPTYPE_INT64: {
                auto x = static_cast<std::int64_t>(Integer(v, path, LUA_MININTEGER, LUA_MAXINTEGER));
                add ? r.AddInt64(&m, &f, x) : r.SetInt64(&m, &f, x);
                break;
            }
            case FD::CPPTYPE_UINT32: {
                auto x = static_cast<std::uint32_t>(Integer(v, path, 0, UINT32_MAX));
                add ? r.AddUInt32(&m, &f, x) : r.SetUInt32(&m, &f, x);
                break;
            }
            case FD::CPPTYPE_UINT64: {
                auto x = static_cast<std::uint64_t>(Integer(v, path, LUA_MININTEGER, LUA_MAXINTEGER));
                add ? r.AddUInt64(&m, &f, x) : r.SetUInt64(&m, &f, x);
                break;
            }
            case FD::CPPTYPE_DOUBLE:
            case FD::CPPTYPE_FLOAT: {
                if (lua_type(L, v) != LUA_TNUMBER)
                    throw Error(path, std::string("number expected, got ") + luaL_typename(L, v));
                double x = lua_tonumber(L, v);
                if (f.cpp_type() == FD::CPPTYPE_DOUBLE)
                    add ? r.AddDouble(&m, &f, x) : r.SetDouble(&m, &f, x);
                else
                    add ? r.AddFloat(&m, &f, static_cast<float>(x))
                        : r.SetFloat(&m, &f, static_cast<float>(x));
                break;
            }
            case FD::CPPTYPE_BOOL: {
                if (lua_type(L, v) != LUA_TBOOLEAN)
                    throw Error(path, std::string("boolean expected, got ") + luaL_typename(L, v));
                bool x = lua_toboolean(L, v) != 0;
                add ? r.AddBool(&m, &f, x) : r.SetBool(&m, &f, x);
                break;
            }
            case FD::CPPTYPE_ENUM: {
                const pb::EnumDescriptor& e = *f.enum_type();
                int number = 0;
                if (lua_type(L, v) == LUA_TSTRING) {
                    const pb::EnumValueDescriptor* ev = e.FindValueByName(lua_tostring(L, v));
                    if (!ev)
                        throw Error(path, std::string("'") + lua_tostring(L, v) + "' is no value of " +
                                              e.full_name());
                    number = ev->number();
                } else {
                    number = static_cast<int>(Integer(v, path, INT32_MIN, INT32_MAX));
                    const bool open = f.file()->syntax() == pb::FileDescriptor::SYNTAX_PROTO3;
                    if (!open && !e.FindValueByNumber(number))
                        throw Error(path, std::to_string(number) + " is no value of " + e.full_name());
                }
                add ? r.AddEnumValue(&m, &f, number) : r.SetEnumValue(&m, &f, number);
                break;
            }
            case FD::CPPTYPE_STRING: {
                if (lua_type(L, v) != LUA_TSTRING)
                    throw Error(path, std::string("string expected, got ") + luaL_typename(L, v));
                size_t n = 0;
                const char* s = lua_tolstring(L, v, &n);
                add ? r.AddString(&m, &f, std::string(s, n)) : r.SetString(&m, &f, std::string(s, n));
                break;
            }
            case FD::CPPTYPE_MESSAGE: {
                pb::Message* sub = add ? r.AddMessage(&m, &f) : r.MutableMessage(&m, &f);
                Message(v, *sub, path, depth + 1);
                break;
            }
        }
    }

    lua_State* L;
    std::vector<const void*> open_;  // the tables being encoded, outermost first
};

// Decoding: a message onto the stack as a table.
void PushMessage(lua_State* L, const pb::Message& m, int depth);

void PushValue(lua_State* L, const pb::Message& m, const FD& f, int i, int depth) {
    const pb::Reflection& r = *m.GetReflection();
    const bool rep = i >= 0;
    switch (f.cpp_type()) {
        case FD::CPPTYPE_INT32:
            lua_pushinteger(L, rep ? r.GetRepeatedInt32(m, &f, i) : r.GetInt32(m, &f));
            break;
        case FD::CPPTYPE_INT64:
            lua_pushinteger(L, rep ? r.GetRepeatedInt64(m, &f, i) : r.GetInt64(m, &f));
            break;
        case FD::CPPTYPE_UINT32:
            lua_pushinteger(L, rep ? r.GetRepeatedUInt32(m, &f, i) : r.GetUInt32(m, &f));
            break;
        case FD::CPPTYPE_UINT64:
            lua_pushinteger(
                L, static_cast<lua_Integer>(rep ? r.GetRepeatedUInt64(m, &f, i) : r.GetUInt64(m, &f)));
            break;
        case FD::CPPTYPE_DOUBLE:
            lua_pushnumber(L, rep ? r.GetRepeatedDouble(m, &f, i) : r.GetDouble(m, &f));
            break;
        case FD::CPPTYPE_FLOAT:
            lua_pushnumber(L, rep ? r.GetRepeatedFloat(m, &f, i) : r.GetFloat(m, &f));
            break;
        case FD::CPPTYPE_BOOL:
            lua_pushboolean(L, rep ? r.GetRepeatedBool(m, &f, i) : r.GetBool(m, &f));
            break;
        case FD::CPPTYPE_ENUM: {
            const int number = rep ? r.GetRepeatedEnumValue(m, &f, i) : r.GetEnumValue(m, &f);
            if (const pb::EnumValueDescriptor* ev = f.enum_type()->FindValueByNumber(number))
                lua_pushlstring(L, ev->name().data(), ev->name().size());
            else
                lua_pushinteger(L, number);  // a number this schema does not name
            break;
        }
        case FD::CPPTYPE_STRING: {
            std::string scratch;
            const std::string& s = rep ? r.GetRepeatedStringReference(m, &f, i, &scratch)
                                       : r.GetStringReference(m, &f, &scratch);
            lua_pushlstring(L, s.data(), s.size());
            break;
        }
        case FD::CPPTYPE_MESSAGE:
            PushMessage(L, rep ? r.GetRepeatedMessage(m, &f, i) : r.GetMessage(m, &f), depth + 1);
            break;
    }
}

void PushMessage(lua_State* L, const pb::Message& m, int depth) {
    if (depth > kMaxDepth || !lua_checkstack(L, 6))
        throw std::runtime_error("decode: nesting deeper than " + std::to_string(kMaxDepth));
    const pb::Reflection& r = *m.GetReflection();
    std::vector<const FD*> fields;
    r.ListFields(m, &fields);
    lua_createtable(L, 0, static_cast<int>(fields.size()));
    for (const FD* f : fields) {
        lua_pushlstring(L, f->name().data(), f->name().size());
        if (f->is_map()) {
            lua_newtable(L);
            const int n = r.FieldSize(m, f);
            for (int i = 0; i < n; ++i) {
                const pb::Message& entry = r.GetRepeatedMessage(m, f, i);
                PushValue(L, entry, *entry.GetDescriptor()->map_key(), -1, depth);
                PushValue(L, entry, *entry.GetDescriptor()->map_value(), -1, depth);
                lua_rawset(L, -3);
            }
        } else if (f->is_repeated()) {
            const int n = r.FieldSize(m, f);
            lua_createtable(L, n, 0);
            for (int i = 0; i < n; ++i) {
                PushValue(L, m, *f, i, depth);
                lua_rawseti(L, -2, i + 1);
            }
        } else {
            PushValue(L, m, *f, -1, depth);
        }
        lua_rawset(L, -3);
    }
}

int Register(lua_State* L) {
    size_t n = 0;
    const char* bytes = luaL_checklstring(L, 1, &n);
    Registry& reg = Reg(L);
    pb::FileDescriptorSet set;
    if (!set.ParseFromArray(bytes, static_cast<int>(n)))
        throw std::runtime_error("register: the bytes are no serialised FileDescriptorSet");
    for (const pb::FileDescriptorProto& file : set.file()) {
        std::string as = file.SerializeAsString();
        auto known = reg.files.find(file.name());
        if (known != reg.files.end()) {
            if (known->second != as)
                throw std::runtime_error("register: " + file.name() +
                                         " is registered already with other contents");
            continue;
        }
        Collector errors;
        if (!reg.pool.BuildFileCollectingErrors(file, &errors))
            throw std::runtime_error("register: " + (errors.first.empty() ? file.name() : errors.first));
        reg.files.emplace(file.name(), std::move(as));
    }
    return 0;
}

int Encode(lua_State* L) {
    const pb::Descriptor& d = Type(L, "encode");
    luaL_checktype(L, 2, LUA_TTABLE);
    std::unique_ptr<pb::Message> m(Reg(L).factory.GetPrototype(&d)->New());
    Encoder(L).Message(2, *m, d.full_name(), 0);  // depth: messages nested below this one
    std::string out;
    if (!m->SerializePartialToString(&out))
        throw std::runtime_error("encode " + d.full_name() + ": cannot serialise");
    if (!m->IsInitialized())
        throw std::runtime_error("encode " + d.full_name() + ": missing required fields " +
                                 m->InitializationErrorString());
    lua_pushlstring(L, out.data(), out.size());
    return 1;
}

int Decode(lua_State* L) {
    const pb::Descriptor& d = Type(L, "decode");
    size_t n = 0;
    const char* bytes = luaL_checklstring(L, 2, &n);
    std::unique_ptr<pb::Message> m(Reg(L).factory.GetPrototype(&d)->New());
    pb::io::CodedInputStream in(reinterpret_cast<const std::uint8_t*>(bytes), static_cast<int>(n));
    in.SetRecursionLimit(kMaxDepth);
    if (!m->MergePartialFromCodedStream(&in) || !in.ConsumedEntireMessage())
        throw std::runtime_error("decode " + d.full_name() + ": the bytes do not match the schema");
    if (!m->IsInitialized())
        throw std::runtime_error("decode " + d.full_name() + ": missing required fields " +
                                 m->InitializationErrorString());
    PushMessage(L, *m, 0);
    return 1;
}

// Every entry from Lua: a C++ failure becomes a Lua error raised from a frame that holds no C++
// object (the Lua library is C: its errors are longjmps). -1 when the message has been pushed.
template <lua_CFunction Body>
int Run(lua_State* L) {
    try {
        return Body(L);
    } catch (const std::exception& e) {
        lua_pushstring(L, e.what());
    } catch (...) {
        lua_pushliteral(L, "unknown native exception");
    }
    return -1;
}
template <lua_CFunction Body>
int Guarded(lua_State* L) {
    const int results = Run<Body>(L);
    return results < 0 ? lua_error(L) : results;
}

int Collect(lua_State* L) {
    static_cast<Registry*>(lua_touserdata(L, 1))->~Registry();
    return 0;
}

}  // namespace

extern "C" int luaopen_protobuf_c(lua_State* L) {
    void* mem = lua_newuserdatauv(L, sizeof(Registry), 0);
    new (mem) Registry();
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, &Collect);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    const luaL_Reg fns[] = {{"register", &Guarded<&Register>},
                            {"encode", &Guarded<&Encode>},
                            {"decode", &Guarded<&Decode>},
                            {nullptr, nullptr}};
    lua_createtable(L, 0, 3);
    lua_pushvalue(L, -2);
    luaL_setfuncs(L, fns, 1);
    lua_remove(L, -2);
    return 1;
}
