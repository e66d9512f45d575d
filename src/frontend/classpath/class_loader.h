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
//
// A class file that cannot be read is reported to every call from outside
// that reaches it: the call that found it broken, and every later call, on
// any thread, for a type whose loading reached it (through its supertypes,
// its members' types, its outer class). What one call reaches so does not
// depend on what other calls loaded before it; the caller reports each
// broken class file once, at the first call in its own order.
#pragma once

#include <atomic>
#include <cstdint>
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
  // A class file of the class path that cannot be read; id numbers them in
  // the order they were found (which differs from run to run when several
  // threads load).
  struct BrokenClass {
    std::size_t id;
    std::string path;
    std::string reason;
  };

  // Hooks into the compilation: append a unit; parse an on-demand source
  // file and return the type of that binary name it declares (or null);
  // tell of a class file that cannot be read.
  struct Hooks {
    std::function<void(a_compilation_unit*)> addUnit;
    // A type of that binary name declared in the sources analysed so far, or
    // null: sources come before the class path, also for the types that
    // class files name.
    std::function<a_reference_type*(std::string_view binaryName)> findSource;
    std::function<a_reference_type*(const std::string& sourcePath, std::string_view binaryName)> loadSource;
    // Called once for each broken class file that a call from outside
    // reaches, in the order of their paths, when the call returns.
    std::function<void(const BrokenClass&)> reachBrokenClass;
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
  // Whether no class-path entry has a class file or source of binaryName;
  // any thread may ask, without waiting for one that loads. Says nothing of
  // the sources analysed, which load() finds first: a caller that looked
  // there already asks this to spare itself the call of load().
  bool certainlyAbsent(std::string_view binaryName) const { return _classPath.certainlyAbsent(binaryName); }
  // Whether some class-path entry has classes in that package ("java/util").
  bool packageExists(std::string_view package);
  // What "import module name" imports ("java.base"), worked out once; null
  // when the class path has no such module. What it returns does not change
  // and may be read from any thread.
  const ModuleImport* moduleImport(std::string_view name);
  // The generic signature a class file gave a type, field or method it
  // defined (the Signature attribute), or null.
  const std::u16string* signature(const a_declaration* declaration) const;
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

  // The broken class files a call reaches, ordered by path and reason.
  using BrokenSet = std::vector<const BrokenClass*>;
  static constexpr std::uint32_t kNoNode = UINT32_MAX;
  // What a call of this session loaded: a binary name, or the members of a
  // type. The calls form a graph (loading a class loads its supertypes,
  // which may name it back); the broken class files reached are gathered
  // per strongly connected part of it, as the calls return.
  struct TraceNode {
    std::uint32_t low = 0;   // the earliest node of the session it reaches back to
    bool onStack = true;     // its part of the graph is not complete yet
    BrokenSet reached;
    const std::string* name = nullptr;          // for a binary name: the key in _defining
    const a_reference_type* members = nullptr;  // for the members of a type
  };
  struct Defining {
    a_reference_type* type = nullptr;
    std::uint32_t node = kNoNode;
  };

  // Parses the class files a load of binaryName, or the reading of type's
  // members, is about to parse (so far as the class path can read them on
  // any thread), on the calling thread before it waits for the loader: the
  // threads that wait parse what the one loading would have parsed alone.
  void parseAhead(std::string_view binaryName);
  void parseMembersAhead(const a_reference_type* type);
  void parseAllAhead(std::vector<std::string> names);
  a_reference_type* define(std::string_view binaryName, const ClassLookup& lookup);
  a_reference_type* loadInSession(std::string_view binaryName);
  void reportBroken(const std::string& path, std::string reason);
  std::uint32_t beginNode();
  void endNode(std::uint32_t node);
  // A call met a node of the session, or what was published for a name or
  // a type's members.
  void reachNode(std::uint32_t node);
  void reachKnown(const BrokenSet* reached);
  const BrokenSet* publishedFor(std::string_view binaryName) const;
  const BrokenSet* publishedForMembers(const a_reference_type* type) const;
  void tellCaller(const BrokenSet& reached) const;
  static void merge(BrokenSet& into, const BrokenSet& from);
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
  // Those of the declarations the call in progress defined: they join
  // _signatures when it publishes them, under one lock for them all.
  std::unordered_map<const a_declaration*, std::u16string> _sessionSignatures;
  // Loaded by the call in progress, seen only by its thread until published.
  NameMap<Defining> _defining;
  std::unordered_map<const a_reference_type*, a_scope*> _filling;  // member scopes gathered
  // Member types loaded while their outer class was being defined (its
  // supertypes' type arguments name them), by outer class: they join its
  // member scope when it is gathered, right after the outer is defined.
  std::unordered_map<const a_reference_type*, std::vector<a_reference_type*>> _awaitingOuter;
  int _depth = 0;  // nesting of the calls in progress
  // The calls of the session in progress (see TraceNode), with the stack of
  // those whose part is not complete and the stack of calls under way.
  std::vector<TraceNode> _trace;
  std::vector<std::uint32_t> _traceStack;
  std::vector<std::uint32_t> _frames;
  std::unordered_map<const a_reference_type*, std::uint32_t> _memberNodes;
  // Every broken class file found; what calls reach points into it.
  std::vector<std::unique_ptr<BrokenClass>> _broken;
  // What loading a name or reading a type's members reached, when not
  // nothing; published with the types, under _tablesMutex.
  NameMap<BrokenSet> _reachedByName;
  std::unordered_map<const a_reference_type*, BrokenSet> _reachedByMembers;
  std::atomic<bool> _anyBroken{false};
  SignatureModel _generics;
};

}  // namespace frontend
