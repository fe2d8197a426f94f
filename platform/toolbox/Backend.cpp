#include "platform/toolbox/Backend.h"

namespace toolbox {
namespace {
Backend* sBackend = nullptr;
}
Backend* CurrentBackend() { return sBackend; }
void SetBackend(Backend* backend) { sBackend = backend; }
}  // namespace toolbox
