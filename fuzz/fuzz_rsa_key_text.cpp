// RSA key text from the scripts (the RSAKeyValue XML form): anything unusable is refused with
// std::invalid_argument and leaves the provider's key as it was; an accepted key writes itself back
// as text that reads again to the same key.
#include <stdexcept>
#include <string>

#include "foundation/RSAProvider.h"
#include "fuzz/FuzzSupport.h"

using jexfuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text = jexfuzz::Text(jexfuzz::Span(data, size));
    jex::RSAProvider provider(512);
    try {
        provider.FromXmlString(text);
    } catch (const std::invalid_argument& e) {
        Check(*e.what() != '\0', "a refusal without a message");
        Check(!provider.PublicOnly(), "a refused key changed the provider");
        return 0;
    } catch (const std::exception& e) {
        jexfuzz::Finding(std::string("FromXmlString: not an invalid_argument: ") + e.what());
    }
    bool full = !provider.PublicOnly();
    std::string again = provider.ToXmlString(full);
    jex::RSAProvider reread(512);
    try {
        reread.FromXmlString(again);
    } catch (const std::exception& e) {
        jexfuzz::Finding(std::string("an accepted key does not read back its own text: ") + e.what());
    }
    Check(reread.ToXmlString(full) == again, "a key changed on its way through its text");
    Check(reread.KeySize() == provider.KeySize(), "the key size changed on its way through its text");
    return 0;
}
