#pragma once
// Connects the clip code to the clips factory of the resource layer, which lies below it: the
// factory converts clip XML with ClipsXmlParser (on load and in PrepareDataForPackaginge) and checks
// "_b_" blocks with ValidateClipData before it keeps them. The application and the packager call
// this once before clips are loaded or packed; it replaces what was registered before.

namespace ob::misc::anim
{

void RegisterClipServices();

} // namespace ob::misc::anim
