#pragma once
// What the shell does for every panel: messages and questions to the user, the start-up's one
// report of problems, the library's lock, and today's date.
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "library/library_orders.h"
#include "library/viewpoint_library.h"

namespace tovenka {

class WindowServices {
public:
    virtual ~WindowServices() = default;
    virtual void ShowMessage(const QString& text) = 0;
    virtual bool AskYesNo(const QString& text) = 0;                        // true for Yes
    virtual void ReportError(const std::string& message) = 0;              // during start-up: kept for one summary
    virtual void ReportProblems(const std::vector<EntryProblem>& problems) = 0;  // one message naming the entries
    // The library's lock for a read-modify-write of its file; while another Tovenka holds it,
    // a note says so and the window waits.
    virtual std::unique_ptr<LibraryLock> WaitForLibraryLock(const std::string& libraryPath) = 0;
    virtual double Today() const = 0;  // date value
    // The path to save a file under, `fileName` in the documents folder suggested; empty cancels.
    virtual QString AskSaveName(const QString& fileName, const QString& title, const QString& filter) = 0;
};

}  // namespace tovenka
