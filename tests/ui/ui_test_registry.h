#pragma once

#include <QObject>

#include <functional>
#include <vector>

// Every window test class registers itself here, so one executable (one X server, one
// QApplication) runs them all and CTest reports each class as its own test.
namespace uitest {

struct Registration {
    const char* name;
    std::function<QObject*()> create;
};

std::vector<Registration>& registry();

struct Registrar {
    Registrar(const char* name, std::function<QObject*()> create) {
        registry().push_back({name, std::move(create)});
    }
};

}  // namespace uitest

#define UI_TEST(Class) \
    static const uitest::Registrar registrar_##Class(#Class, [] { return new Class; })
