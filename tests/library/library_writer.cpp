// A writer that behaves as the window does: it reads the library once, holds that copy for a
// while without the lock, then makes one change through the library service. The torture
// script runs it against tovenka-cli and other writers.
//
//   tovenka_library_writer FILE HOLD_MS edit ENTRY DESCRIPTION | dates NAME | add NAME | delete NAME
//
// Prints the outcome on one line; exits 0 when written, 3 when the service refused the change
// (with its message), 1 on a file error, 2 on bad arguments.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "base/date_value.h"
#include "library/library_service.h"
#include "library/split_fields.h"

using namespace tovenka;

namespace {

int Outcome(const std::optional<std::string>& refusal, const LibraryFileResult& saved) {
    if (refusal) {
        std::cout << "refused: " << *refusal << "\n";
        return 3;
    }
    if (!saved.ok) {
        std::cout << "failed: " << saved.error << "\n";
        return 1;
    }
    std::cout << "written\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: tovenka_library_writer FILE HOLD_MS edit ENTRY DESCRIPTION | dates NAME | add NAME | delete NAME\n";
        return 2;
    }
    const std::string action = argv[3];
    LibraryService service(argv[1]);
    if (const LibraryLoad load = service.Read(); !load.status.ok) {
        std::cout << "failed: " << load.status.error << "\n";
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(argv[2])));  // the copy grows old
    const double today = EncodeDate(2030, 6, 15);  // the torture script's day
    if (action == "edit" && argc == 6) {
        const int entry = std::stoi(argv[4]);
        if (entry < 1 || entry > service.library().libraryCount()) return 2;
        const FieldSlots f = SplitFields(service.library().Line(entry));
        const EditResult r = service.Edit(entry, {f[1], f[2], argv[5], f[4], f[5], f[6]}, today, LibraryAlignmentSearch());
        return Outcome(r.check.refusal, r.saved);
    }
    if (action == "dates") {
        const DatesUpdate r = service.StoreDates(argv[4], {today + 1, today + 200});
        return Outcome(std::nullopt, r.saved);
    }
    if (action == "add") {
        const RegistrationResult r = service.Register({argv[4], "ついか", "", "35.3", "139.4", "10"}, today, LibraryAlignmentSearch());
        return Outcome(r.check.refusal, r.refresh.saved);
    }
    if (action == "delete") {
        const DeletionResult r = service.Delete(argv[4]);
        return Outcome(std::nullopt, r.saved);
    }
    return 2;
}
