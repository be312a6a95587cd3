// Stand-in until the 3D pipeline is built. Deleted by the real code.
#include "renderapi/pipeline.h"

void InitPipeline(int32_t) {}
