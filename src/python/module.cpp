// The heliora Python module's compiled part: Heliora's computations on NumPy arrays and its
// yield runs, each releasing the interpreter lock while it computes.
#include "python/bindings.h"

#include <chrono>

#include "charts/sun_workspace.h"
#include "project/civil_time.h"
#include "project/message_sink.h"
#include "project/text.h"

// Sets up the Python module and holds what its functions share: loading a project, reading a
// number out of a dict and turning refusals into Python exceptions. A LoadedProject opens the file
// into its workspace, then lays the date and daylight saving over it. Messages shown on the way
// gather here and become the FileError's text if opening fails.
void MessageList::ShowMessage(const std::u16string& text) {
    if (!m_strText.empty()) m_strText += '\n';
    m_strText += ToUtf8(text);
}

double NumberOfKey(const py::dict& d, const char* key, const std::string& what) {
    // A missing key raises Python's KeyError here, so callers test for the key first.
    const py::object value = d[key];
    PyObject* raw = value.ptr();
    if (PyBool_Check(raw) || PyUnicode_Check(raw) || PyBytes_Check(raw) || !PyNumber_Check(raw))
        throw TypeMismatch{what + " '" + key + "' is no number but " + std::string(py::str(py::type::of(value).attr("__name__")))};
    const double number = PyFloat_AsDouble(raw);
    // -1.0 is a legal value as well as the sign of failure, so only the pending Python error tells
    // them apart. It is cleared because TypeMismatch takes its place.
    if (number == -1.0 && PyErr_Occurred()) {
        PyErr_Clear();
        throw TypeMismatch{what + " '" + key + "' is no number"};
    }
    return number;
}

LoadedProject::LoadedProject(const std::optional<std::string>& path, const std::optional<std::vector<int>>& date,
                             const std::optional<int>& dst)
    : m_workspace(m_messages) {
    if (path) {
        const FileResult opened = m_workspace.OpenProject(*path);
        if (!opened.m_bOk) throw FileError{m_messages.m_strText.empty() ? ToUtf8(opened.m_strMessage) : m_messages.m_strText};
    }
    CAParam& site = m_workspace.m_project.m_AParam;
    if (date) {
        if (date->size() != 3) throw InputError{"date: year, month and day"};
        const std::chrono::year_month_day day{std::chrono::year{(*date)[0]},
                                              std::chrono::month{static_cast<unsigned>((*date)[1])},
                                              std::chrono::day{static_cast<unsigned>((*date)[2])}};
        // Refuses 30 February, say, before the project's date is touched.
        if (!day.ok()) throw InputError{"date: not a date that exists"};
        SetCalendarDate(site.m_date, day);
    }
    if (dst) {
        if (*dst != 0 && *dst != 1) throw InputError{"dst takes 0 or 1"};
        site.m_timeZone.m_bDST = *dst;
    }
}

PYBIND11_MODULE(_heliora, module) {
    module.doc() = "Heliora's solar geometry, optics and yields (the compiled part of the heliora package)";
    py::register_exception_translator([](std::exception_ptr error) {
        try {
            // Rethrown to learn its type; an exception matching none of the handlers leaves the
            // lambda for pybind11's other translators.
            if (error) std::rethrow_exception(error);
        } catch (const InputError& e) {
            PyErr_SetString(PyExc_ValueError, e.message.c_str());
        } catch (const TypeMismatch& e) {
            PyErr_SetString(PyExc_TypeError, e.message.c_str());
        } catch (const FileError& e) {
            PyErr_SetString(PyExc_OSError, e.message.c_str());
        }
    });
    AddArrayFunctions(module);
    AddRunFunctions(module);
}
