package junit.framework;

import java.io.BufferedInputStream;
import java.io.DataInputStream;
import java.io.EOFException;
import java.io.IOException;
import java.io.InputStream;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.Collections;
import java.util.Comparator;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * Finds the test methods of a class in the order they are declared.
 *
 * <p>Reflection returns methods in no particular order, so the order is read
 * from the class files themselves (compilers write methods in source order):
 * the methods of a superclass come before those of its subclasses. A method
 * whose class file cannot be read or understood is placed after the others;
 * ties are broken by name, so the order is always deterministic.
 */
final class DeclarationOrder {
    private DeclarationOrder() {
    }

    /** The public void no-argument instance methods of c whose name starts with "test". */
    static List<Method> testMethods(Class<?> c) {
        List<Method> found = new ArrayList<Method>();
        for (Method method : c.getMethods()) {
            if (method.getName().startsWith("test") && method.getParameterTypes().length == 0
                    && method.getReturnType() == void.class && !Modifier.isStatic(method.getModifiers())) {
                found.add(method);
            }
        }
        final Map<String, Integer> rank = ranks(c);
        Collections.sort(found, new Comparator<Method>() {
            public int compare(Method a, Method b) {
                int byRank = Integer.compare(rankOf(rank, a), rankOf(rank, b));
                return byRank != 0 ? byRank : a.getName().compareTo(b.getName());
            }
        });
        return found;
    }

    private static int rankOf(Map<String, Integer> rank, Method method) {
        Integer position = rank.get(method.getName());
        return position != null ? position : Integer.MAX_VALUE;
    }

    /** Position of each method name in the class files of c and its superclasses, topmost first. */
    private static Map<String, Integer> ranks(Class<?> c) {
        List<Class<?>> chain = new ArrayList<Class<?>>();
        for (Class<?> k = c; k != null && k != Object.class; k = k.getSuperclass()) {
            chain.add(0, k);
        }
        Map<String, Integer> rank = new HashMap<String, Integer>();
        for (Class<?> k : chain) {
            for (String name : methodNamesInClassFile(k)) {
                if (!rank.containsKey(name)) {
                    rank.put(name, rank.size());
                }
            }
        }
        return rank;
    }

    /** The names in the method table of k's class file, or none when it cannot be read. */
    private static List<String> methodNamesInClassFile(Class<?> k) {
        List<String> names = new ArrayList<String>();
        InputStream stream = k.getResourceAsStream("/" + k.getName().replace('.', '/') + ".class");
        if (stream == null) {
            return names;
        }
        try {
            DataInputStream in = new DataInputStream(new BufferedInputStream(stream));
            try {
                if (in.readInt() != 0xCAFEBABE) {
                    return names;
                }
                skip(in, 4); // minor and major version
                String[] utf8 = readUtf8Constants(in);
                skip(in, 6); // access flags, this class, super class
                skip(in, 2 * in.readUnsignedShort()); // interfaces
                int fields = in.readUnsignedShort();
                for (int i = 0; i < fields; i++) {
                    skip(in, 6);
                    skipAttributes(in);
                }
                int methods = in.readUnsignedShort();
                for (int i = 0; i < methods; i++) {
                    skip(in, 2); // access flags
                    int nameIndex = in.readUnsignedShort();
                    skip(in, 2); // descriptor
                    skipAttributes(in);
                    if (nameIndex < utf8.length && utf8[nameIndex] != null) {
                        names.add(utf8[nameIndex]);
                    }
                }
            } finally {
                in.close();
            }
        } catch (IOException e) {
            return new ArrayList<String>();
        } catch (RuntimeException e) {
            return new ArrayList<String>();
        }
        return names;
    }

    /** Reads the constant pool, keeping its UTF-8 entries by index. */
    private static String[] readUtf8Constants(DataInputStream in) throws IOException {
        int count = in.readUnsignedShort();
        String[] utf8 = new String[count];
        for (int i = 1; i < count; i++) {
            int tag = in.readUnsignedByte();
            switch (tag) {
            case 1: // Utf8: the class file's modified UTF-8 is what readUTF reads
                utf8[i] = in.readUTF();
                break;
            case 7: case 8: case 16: case 19: case 20: // Class, String, MethodType, Module, Package
                skip(in, 2);
                break;
            case 15: // MethodHandle
                skip(in, 3);
                break;
            case 3: case 4: case 9: case 10: case 11: case 12: case 17: case 18:
                skip(in, 4);
                break;
            case 5: case 6: // Long and Double take two slots
                skip(in, 8);
                i++;
                break;
            default:
                throw new IOException("unknown constant pool tag " + tag);
            }
        }
        return utf8;
    }

    private static void skipAttributes(DataInputStream in) throws IOException {
        int count = in.readUnsignedShort();
        for (int i = 0; i < count; i++) {
            skip(in, 2);
            skip(in, in.readInt() & 0xFFFFFFFFL);
        }
    }

    private static void skip(DataInputStream in, long bytes) throws IOException {
        while (bytes > 0) {
            int step = (int) Math.min(bytes, Integer.MAX_VALUE);
            int skipped = in.skipBytes(step);
            if (skipped <= 0) {
                if (in.read() < 0) {
                    throw new EOFException("class file ends early");
                }
                skipped = 1;
            }
            bytes -= skipped;
        }
    }
}
