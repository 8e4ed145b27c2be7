/*
 * Routes scans to a test-set scanner if one is set. Otherwise it uses one that loads the camera
 * module on demand and forwards to the scanner the module hands over through provideCamera.
 */
#include "platform/Scanner.h"

#include "platform/FeatureModules.h"
#include "utilities/Messages.h"

namespace {

Scanner *chosen = nullptr;
Scanner &(*providedCamera)() = nullptr;

// The camera's scanner, which lives in the camera module: loaded at the first scan.
class CameraOnDemand : public Scanner
{
public:
    QCoro::Task<std::optional<QString>> scan(QString cancelLabel, ScanCodes codes) override
    {
        // A failed load, or a module that never called provideCamera, ends in an error toast and
        // no result.
        if (!FeatureModules::instance().load(FeatureModules::Camera) || !providedCamera) {
            showErrorToast(FeatureModules::unavailableText(FeatureModules::Camera));
            co_return std::nullopt;
        }
        co_return co_await providedCamera().scan(cancelLabel, codes);
    }
};

} // namespace

Scanner &Scanner::current()
{
    static CameraOnDemand camera;
    return chosen ? *chosen : camera;
}

void Scanner::setCurrent(Scanner *scanner)
{
    chosen = scanner;
}

void Scanner::provideCamera(Scanner &(*camera)())
{
    providedCamera = camera;
}
