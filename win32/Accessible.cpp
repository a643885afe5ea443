/*
 * Gives screen readers the program's own name, value and description for a control, and leaves the
 * rest to Windows' standard accessible object. Serve attaches a subclass procedure that owns a
 * heap copy of the caller's Source. When WM_GETOBJECT asks for the client object, Answer builds a
 * Wrapper around the system's object and returns it marshalled. Each later text query runs the
 * Source again, so a reader hears the texts as they are at that moment. Whenever an answer can't
 * be built, the request falls through to Windows.
 */
#include "Accessible.h"

#include <commctrl.h>
#include <ole2.h>
#include <oleacc.h>

#include <exception>
#include <utility>

namespace Accessible {

namespace {

constexpr UINT_PTR kSubclassId = 0x4131;  // apart from the program's other subclasses of a control

using CreateStdAccessible = HRESULT WINAPI(HWND, LONG, REFIID, void**);
using LresultFrom = LRESULT WINAPI(REFIID, WPARAM, LPUNKNOWN);
using InitializeCom = HRESULT WINAPI(LPVOID, DWORD);
using AllocateString = BSTR WINAPI(const OLECHAR*, UINT);

// The entry points found at run time; `ready` is set only when they were all found and COM was
// initialised, and Answer checks it before calling through them.
struct Library {
    CreateStdAccessible* createStdAccessible = nullptr;
    LresultFrom* lresultFromObject = nullptr;
    AllocateString* allocateString = nullptr;
    bool ready = false;
};

// A null module gives a null pointer, so a library that failed to load needs no check of its own.
// `Function` is a function type, hence the `Function*` result.
template <typename Function>
Function* Find(HMODULE module, const char* name) {
    return module ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// Loaded at the first screen reader's request, from the system folder only: most runs meet no
// screen reader, and these libraries would cost every start a good part of its time. The object
// handed out is marshalled to the reader's process, which takes COM on this (the window's) thread.
const Library& Functions() {
    // A local static is initialised once, on the first call, so a failed load is remembered and
    // not tried again. The libraries stay loaded, since the pointers and handed-out objects rely
    // on them.
    static const Library library = [] {
        const auto load = [](const wchar_t* name) { return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32); };
        const HMODULE oleacc = load(L"oleacc.dll");
        const HMODULE ole = load(L"ole32.dll");
        const HMODULE automation = load(L"oleaut32.dll");
        Library found{Find<CreateStdAccessible>(oleacc, "CreateStdAccessibleObject"),
                      Find<LresultFrom>(oleacc, "LresultFromObject"),
                      Find<AllocateString>(automation, "SysAllocStringLen")};
        const auto initialize = Find<InitializeCom>(ole, "CoInitializeEx");
        // The && chain initialises COM only after every function was found. SUCCEEDED also accepts
        // S_FALSE, the answer when this thread already had COM in the same mode; a thread set up
        // in a different mode gives an error and leaves `ready` false.
        found.ready = found.createStdAccessible && found.lresultFromObject && found.allocateString && initialize &&
                      SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED));
        return found;
    }();
    return library;
}

// A VARIANT naming the control itself holds the integer CHILDID_SELF, which is 0. A child id such
// as 3, or a VARIANT of another type, is not the control, and Text passes it to Windows.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// Windows' own object for a control, with the texts of the program's source in its place where
// the source has one. Everything else, children and actions included, is Windows' answer.
class Wrapper final : public IAccessible, public IOleWindow {
public:
    Wrapper(HWND control, IAccessible* system, Source source)
        : m_control(control), m_system(system), m_source(std::move(source)) {}
    Wrapper(const Wrapper&) = delete;
    Wrapper& operator=(const Wrapper&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        // Both bases derive from IUnknown, so the cast must name one of them. IUnknown goes
        // through IAccessible each time because COM compares objects by that pointer, which has to
        // stay the same.
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible))
            *object = static_cast<IAccessible*>(this);
        else if (id == __uuidof(IOleWindow))
            *object = static_cast<IOleWindow*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&m_references)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&m_references);
        // The count is kept in `left` because m_references no longer exists once the object has
        // deleted itself.
        if (left == 0) delete this;
        return ULONG(left);
    }

    // IOleWindow: how a reader finds the window an object belongs to.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (!window) return E_POINTER;
        *window = m_control;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return m_system->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return m_system->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return m_system->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argument) override {
        return m_system->Invoke(member, id, locale, flags, parameters, result, exception, argument);
    }

    // IAccessible: the three texts the program gives ...
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return Text(
            child, [](Texts& texts) { return Given(std::move(texts.name)); }, name,
            [&] { return m_system->get_accName(child, name); });
    }
    // Unlike the name and description, the value skips Given: an empty value that the source
    // supplies is a real answer, such as an empty box, and doesn't fall back to Windows' text.
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return Text(
            child, [](Texts& texts) { return std::move(texts.value); }, value,
            [&] { return m_system->get_accValue(child, value); });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return Text(
            child, [](Texts& texts) { return Given(std::move(texts.description)); }, description,
            [&] { return m_system->get_accDescription(child, description); });
    }

    // ... and the rest as Windows answers it.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return m_system->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return m_system->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return m_system->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return m_system->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return m_system->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return m_system->get_accHelp(child, help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return m_system->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return m_system->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override { return m_system->get_accFocus(focus); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        return m_system->get_accSelection(selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return m_system->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override { return m_system->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
        return m_system->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return m_system->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
        return m_system->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return m_system->accDoDefaultAction(child); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return m_system->put_accName(child, name); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return m_system->put_accValue(child, value);
    }

private:
    // Private, so that Release is the one way to destroy the object. It gives back the reference
    // to the system's object taken over in the constructor.
    ~Wrapper() { m_system->Release(); }

    // Turns an empty text into "none given", which makes Text ask Windows instead.
    static std::optional<std::wstring> Given(std::wstring text) {
        if (text.empty()) return std::nullopt;
        return text;
    }

    // Shared path of the three text getters. `which` picks one text out of the source's answer and
    // `otherwise` makes the same call on the system's object. The latter runs for children and
    // when the source has no such text; an exception from the source becomes E_FAIL.
    template <typename Which, typename Otherwise>
    HRESULT Text(const VARIANT& child, Which which, BSTR* out, Otherwise otherwise) {
        if (!out) return E_POINTER;
        if (!IsSelf(child)) return otherwise();
        std::optional<std::wstring> text;
        // Nothing may unwind into the reader's call.
        try {
            Texts texts = m_source(m_control);
            text = which(texts);
        } catch (const std::exception&) {
            return E_FAIL;
        }
        // Outside the try block, as only the source's part can throw here. The string is allocated
        // with its explicit length, and the caller frees the BSTR.
        if (!text) return otherwise();
        *out = Functions().allocateString(text->data(), UINT(text->size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    // Starts at 1 for the creator's own reference, which Answer releases.
    LONG m_references = 1;
    HWND m_control;
    IAccessible* m_system;
    Source m_source;
};

// The object for a request, or 0 to leave the request to Windows.
LRESULT Answer(HWND control, const Source& source, WPARAM wParam) {
    // Asked before Functions(), so a control with no texts to give doesn't cause the libraries to
    // load.
    if (source(control).empty()) return 0;
    const Library& library = Functions();
    if (!library.ready) return 0;
    IAccessible* system = nullptr;
    if (FAILED(library.createStdAccessible(control, OBJID_CLIENT, __uuidof(IAccessible),
                                           reinterpret_cast<void**>(&system))) ||
        !system)
        return 0;
    // The wrapper takes over the reference in `system` and keeps its own copy of the source,
    // because a reader may hold the object after Proc has deleted the subclass's copy.
    auto* wrapper = new Wrapper(control, system, source);
    const LRESULT answer = library.lresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(wrapper));
    // Marshalling holds its own reference, so this drops only the creator's. If marshalling
    // failed, the count reaches 0 here and the wrapper goes, releasing the system's object too.
    wrapper->Release();
    return answer > 0 ? answer : 0;
}

LRESULT CALLBACK Proc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* source = reinterpret_cast<Source*>(data);
    // The object id is a 32-bit value that may arrive sign-extended or not in a 64-bit lParam. Cut
    // to 32 bits, both 0xFFFFFFFC and 0xFFFFFFFFFFFFFFFC become -4, which is OBJID_CLIENT.
    if (message == WM_GETOBJECT && LONG(DWORD(lParam)) == OBJID_CLIENT) {
        try {
            if (const LRESULT answer = Answer(control, *source, wParam)) return answer;
        } catch (const std::exception&) {
            // Windows' own answer then: a screen reader is better served by that than by none.
        }
    }
    // The last message a window gets, so the source can't be needed by Proc again. The subclass is
    // removed before its data is deleted, and the message still travels on below.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(control, Proc, kSubclassId);
        delete source;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace

// Call it on the thread that owns the control, since SetWindowSubclass doesn't work across
// threads. The copy made here lives until the control's WM_NCDESTROY.
void Serve(HWND control, Source source) {
    SetWindowSubclass(control, Proc, kSubclassId, reinterpret_cast<DWORD_PTR>(new Source(std::move(source))));
}

}  // namespace Accessible
