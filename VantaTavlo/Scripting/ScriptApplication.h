#pragma once
// The application as scripts see it (`app`): its documents and windows, the templates and
// local stencils, and the commands open, openURL, displayAlert and make.

#include "ScriptClass.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

class VANTATAVLOAPP_EXPORT ScriptApplication : public ScriptObject
{
public:
    static const ScriptClass &classInfo();
    const ScriptClass &scriptClass() const override { return classInfo(); }
    bool isValid() const override { return true; }
};
