#include "ConduitRegistration.h"

#include "ConduitErrors.h"

// Registration is not built yet; both exports answer their failure code until it is.
int32_t RegisterConduit(TpfgPalmComponent& /*component*/) {
    throw EConduitError("registration is not available");
}

bool UnregisterConduit(TpfgPalmComponent& /*component*/) {
    throw EConduitError("unregistration is not available");
}
