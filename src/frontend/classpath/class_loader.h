// The class-path stage (src/frontend/classpath): takes in the class-path
// entries (directories, jars, zips, jmods, the JDK's runtime image); gives
// model records for the types their class files declare, loaded by binary
// name on demand. It knows nothing of syntax trees.
//
// Types read from the class path into the program model. A type is loaded
// by binary name the first time something needs it: its unit (kind class
// file, named after the class file's path in its entry), its name, flags,
// superclass and interfaces. Its members are read from the class file only
// when ensureMembers is called, in the class file's order of fields and
// methods, followed by its member types. Synthetic and bridge methods and
// <clinit> are not members; <init> is a constructor named after its class.
// A class file is a member type when its own InnerClasses entry says so, or,
// lacking one, when its outer class's InnerClasses lists it.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frontend/base/name_table.h"
#include "frontend/classpath/classfile.h"
#include "frontend/classpath/classpath.h"
#include "frontend/classpath/descriptor.h"
#include "frontend/classpath/signature_model.h"
#include "frontend/model/model_builder.h"

namespace frontend {

class ClassLoader {
 public:
  // Hooks into the compilation: append a unit; parse an on-demand source
  // file and return the type of that binary name it declares (or null);
  // report a class file that cannot be read.
  struct Hooks {
    std::function<void(a_compilation_unit*)> addUnit;
    // A type of that binary name declared in the sources analysed so far, or
    // null: sources come before the class path, also for the types that
    // class files name.
    std::function<a_reference_type*(std::string_view binaryName)> findSource;
    std::function<a_reference_type*(const std::string& sourcePath, std::string_view binaryName)> loadSource;
    std::function<void(const std::string& path, const std::string& reason)> reportBrokenClass;
  };

  ClassLoader(ModelBuilder& builder, ClassPath& classPath, Hooks hooks);
  ~ClassLoader();
  ClassLoader(const ClassLoader&) = delete;
  ClassLoader& operator=(const ClassLoader&) = delete;

  // The type of binaryName ("java/util/Map$Entry") from the class path,
  // loaded once; null when no entry has it (remembered too).
  a_reference_type* load(std::string_view binaryName);
  // Reads the members of a type loaded from a class file, once. Does nothing
  // for other types.
  void ensureMembers(a_reference_type* type);
  // Whether some class-path entry has classes in that package ("java/util").
  bool packageExists(std::string_view package);
  // What "import module name" imports ("java.base"), worked out once; null
  // when the class path has no such module. What it returns does not change
  // and may be read from any thread.
  const ModuleImport* moduleImport(std::string_view name);
  // The generic signature a class file gave a type, field or method it
  // defined (the Signature attribute), or null.
  const std::u16string* signature(const a_declaration* declaration) const {
    const std::shared_lock<std::shared_mutex> reading(_tablesMutex);
    auto it = _signatures.find(declaration);
    return it == _signatures.end() ? nullptr : &it->second;
  }
  // The class path searched.
  ClassPath& classPath() { return _classPath; }

 private:
  struct Loaded;
  // Holds the loader for one call and publishes what it loaded at the end.
  class Session {
   public:
    explicit Session(ClassLoader& loader);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

   private:
    ClassLoader& _loader;
    std::lock_guard<std::recursive_mutex> _lock;
  };

  a_reference_type* define(std::string_view binaryName, const ClassLookup& lookup);
  a_type* typeOf(const FieldType& type);
  a_type* classType(std::u16string_view internalName);
  a_reference_type* loadOrPlaceholder(std::u16string_view internalName);
  void addFields(a_scope* members, const ClassFileInfo& info);
  void addMethods(a_reference_type* type, a_scope* members, const ClassFileInfo& info);
  void addMemberTypes(a_reference_type* type, a_scope* members, const ClassFileInfo& info);
  // The generics as declared: from the Signature attributes, else the
  // erased supertypes and throws.
  void addTypeGenerics(a_reference_type* type, const ClassFileInfo& info);
  void addMethodGenerics(a_method* method, const a_reference_type* type, const MethodSignature* signature);
  // The InnerClasses entry the outer class gives a class file that has none
  // for itself, if any.
  std::optional<InnerClassInfo> entryInOuter(std::string_view binaryName);
  // The member scope of type, also while it is being gathered.
  a_scope* membersOf(const a_reference_type* type) const;
  void setType(const std::string& binaryName, a_reference_type* type);
  void setSignature(const a_declaration* declaration, const std::u16string& signature);

  // Loading may be asked for by several threads at once: one at a time
  // loads, holding _mutex; what is known already is looked up under a
  // shared _tablesMutex, which the loading thread takes whole to add to it.
  mutable std::recursive_mutex _mutex;
  mutable std::shared_mutex _tablesMutex;  // _types and _signatures
  ModelBuilder& _builder;
  ClassPath& _classPath;
  Hooks _hooks;
  NameMap<a_reference_type*> _types;  // null: known absent
  std::unordered_map<const a_reference_type*, std::unique_ptr<Loaded>> _pending;  // members not read yet
  std::unordered_map<const a_reference_type*, const Loaded*> _reading;            // members being read
  std::unordered_map<const a_declaration*, std::u16string> _signatures;
  // Loaded by the call in progress, seen only by its thread until published.
  NameMap<a_reference_type*> _defining;
  std::unordered_map<const a_reference_type*, a_scope*> _filling;  // member scopes gathered
  // Member types loaded while their outer class was being defined (its
  // supertypes' type arguments name them), by outer class: they join its
  // member scope when it is gathered, right after the outer is defined.
  std::unordered_map<const a_reference_type*, std::vector<a_reference_type*>> _awaitingOuter;
  int _depth = 0;  // nesting of the calls in progress
  SignatureModel _generics;
};

}  // namespace frontend
