#pragma once
// What text commands and inspectors need of the editor editing a text in place.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Text/TextAttributes.h>

#include <QtCore/QList>

/// A range of a text in UTF-16 units.
struct VTTextRange
{
    int location = 0;
    int length = 0;
    int end() const { return location + length; }
    friend bool operator==(const VTTextRange &, const VTTextRange &) = default;
};

class TAVLOSHAPES_EXPORT VTTextEditorInterface
{
public:
    virtual ~VTTextEditorInterface();
    /// The selected ranges, in order; an empty range is the caret.
    virtual QList<VTTextRange> selectedRanges() const = 0;
    /// The attributes the next typed character gets.
    virtual CharacterAttributes typingAttributes() const = 0;
};
