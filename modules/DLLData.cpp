#include "modules/DLLData.h"

TTextArea TextArea;
TSearch SearchState;
std::vector<int32_t> SearchListArea(kSearchListAreaSize, 32639);
