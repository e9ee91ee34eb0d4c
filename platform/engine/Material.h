#pragma once
// A material: the shader a graphic is drawn with and the shader's properties as the system sets
// them. Nothing is drawn, so a property is only a value kept under its name.
#include <map>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Shader.h"

namespace engine {

class Material : public Object {
  public:
    static constexpr const char* kTypeName = "Engine.Material";

    // A shader that has gone (its bundle unloaded) reads as null, as does none.
    explicit Material(Shader* shader) : shader_(shader) {}

    Shader* shader() const { return shader_.get(); }
    void setShader(Shader* s) { shader_ = s; }

    void SetInt(const std::string& property, int value) { ints_[property] = value; }
    // 0 for a property never set.
    int GetInt(const std::string& property) const {
        auto it = ints_.find(property);
        return it == ints_.end() ? 0 : it->second;
    }
    bool HasInt(const std::string& property) const { return ints_.count(property) != 0; }

  private:
    Ref<Shader> shader_;
    std::map<std::string, int> ints_;
};

}  // namespace engine
