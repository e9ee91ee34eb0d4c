#pragma once
// Anything that re-reads its localised text when the language changes.

namespace jex {

class ILocalize {
  public:
    virtual void OnLocalize() = 0;

  protected:
    ~ILocalize() = default;
};

}  // namespace jex
