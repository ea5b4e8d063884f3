#pragma once
// While one lives on a thread, the colour differences measured on that thread convert each
// colour to CIELAB once, however often it is compared: for comparing many colours with each
// other, as grouping graphics by their looks does. A cache made while another lives on the
// thread leaves the outer one in use.

#include <TavloShapes/TavloShapesExport.h>

#include <memory>

class TAVLOSHAPES_EXPORT VTColorLabCache
{
public:
    VTColorLabCache();
    ~VTColorLabCache();
    VTColorLabCache(const VTColorLabCache &) = delete;
    VTColorLabCache &operator=(const VTColorLabCache &) = delete;

    class Entries;

private:
    std::unique_ptr<Entries> m_entries;
};
