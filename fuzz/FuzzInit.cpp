// Every target starts as the player does: the component types are known before the first input.
#include "script/BindCustom.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    jex::BindCustom::RegisterComponentTypes();
    return 0;
}
