#include "app/display_context.h"

DisplayContext* DisplayContext::instance()
{
    static DisplayContext* context = new DisplayContext();  // lives until the process ends
    return context;
}
