#pragma once
// What the minibar's configuration popover edits: the ruler bar's palettes, switched on or off
// and dragged into a new order. Changes go into the palette model, which saves them; the list is
// then read again. Palettes are told apart by their identity, and the list is the first group's,
// the group the moves and switches act on.

#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/TavloUIExport.h>

#include <QtCore/QList>
#include <QtCore/QString>

class PaletteModel;

class TAVLOUI_EXPORT MiniPaletteConfiguration
{
public:
    explicit MiniPaletteConfiguration(PaletteModel &model) : m_model(model) {}

    const PaletteList &palettes() const { return m_palettes; }
    void reload();
    /// Shows (`visible`) or hides the palette of the list at `row`.
    void setVisible(bool visible, qsizetype row);
    /// Moves the first of `rows` to tab position `destination` (the end when past it); the
    /// layout is saved even when the palette stays in place.
    void move(const QList<qsizetype> &rows, qsizetype destination);
    /// The last problem met, for the log and for tests; empty when the last call went well.
    const QString &lastError() const { return m_lastError; }

private:
    PaletteContainerPtr firstContainer();
    void fail(const QString &message);

    PaletteModel &m_model;
    PaletteList m_palettes;
    QString m_lastError;
};
