#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <vector>

#include "charts/sun_workspace.h"
#include "project/message_sink.h"
#include "project/project_data.h"

namespace py = pybind11;

// A one-dimensional array of doubles as the module's functions take and give them; the
// Python side broadcasts its inputs to one shape and flattens them first.
using DoubleArray = py::array_t<double, py::array::c_style | py::array::forcecast>;

// A refused input: raised as ValueError with the program's message.
struct InputError {
    std::string message;
};
// An input of the wrong type: raised as TypeError, naming it.
struct TypeMismatch {
    std::string message;
};
// A file that cannot be read: raised as OSError with the program's message.
struct FileError {
    std::string message;
};

// The number under the key of a dict (a Python int or float, or a NumPy number; not a bool
// or a text): TypeMismatch naming the key otherwise, `what` naming the dict.
double NumberOfKey(const py::dict& d, const char* key, const std::string& what);

// Collects the messages of a project's loading, one a line.
class MessageList : public IMessageSink {
public:
    void ShowMessage(const std::u16string& text) override;
    std::string m_strText;
};

// The project file at the path, or the default project, on the date (year, month, day) and
// with daylight saving where given; its horizon file read again as heliora-cli reads it.
// FileError where it cannot be read, InputError for a date that does not exist.
class LoadedProject {
public:
    LoadedProject(const std::optional<std::string>& path, const std::optional<std::vector<int>>& date,
                  const std::optional<int>& dst);
    CProjectData& Project() { return m_workspace.m_project; }

private:
    MessageList m_messages;
    SunWorkspace m_workspace;
};

// The array functions: solar_position, tracker, stack_transmission.
void AddArrayFunctions(py::module_& module);
// The runs: read_weather, weather_yield, clear_sky_yield, read_sites, site_line.
void AddRunFunctions(py::module_& module);
