#pragma once
// The styles in effect at an editor's selection: one per run the selected ranges touch, or,
// at the caret, the style of the typing attributes. Each cascades on the editor's base style.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/TextStyles/VSStyle.h>

#include <vector>

class VSStyledTextView;

TAVLOUI_EXPORT std::vector<VSStylePtr> editorSelectionStyles(const VSStyledTextView &editor);
