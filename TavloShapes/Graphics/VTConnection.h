#pragma once
// One end of a line glued to a graphic: the target (held weakly: the canvas owns it) and
// which part of it the end uses. Target info 0 is the whole graphic (the end sits where the
// line towards the graphic's centre meets its outline); n is magnet n, counted from 1.
// A value: lines replace their ends whole with setHead()/setTail().

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <memory>

class TAVLOSHAPES_EXPORT VTConnection
{
public:
    VTConnection() = default;
    explicit VTConnection(const GraphicPtr &target, int targetInfo = 0)
        : m_target(target)
        , m_targetInfo(target ? targetInfo : 0)
    {
    }

    /// The graphic the end is glued to, or null.
    GraphicPtr target() const { return m_target.lock(); }
    bool isConnected() const { return !m_target.expired(); }
    int targetInfo() const { return m_targetInfo; }
    void setTargetInfo(int targetInfo) { m_targetInfo = targetInfo < 0 ? 0 : targetInfo; }
    /// The magnet index (from 0) the end uses, or -1 for the whole graphic.
    int magnetIndex() const { return m_targetInfo - 1; }

    bool operator==(const VTConnection &other) const
    {
        return m_target.lock() == other.m_target.lock() && m_targetInfo == other.m_targetInfo;
    }
    bool operator!=(const VTConnection &other) const { return !(*this == other); }

private:
    std::weak_ptr<Graphic> m_target;
    int m_targetInfo = 0;
};
