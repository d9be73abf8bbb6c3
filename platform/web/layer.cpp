// The web layer's one record, built on first use and never destroyed, since
// the demo's static objects call in before main and from their destructors.
#include "platform/web/layer.h"

SWebLayer &layer()
{
    static SWebLayer *state = new SWebLayer;
    return *state;
}
