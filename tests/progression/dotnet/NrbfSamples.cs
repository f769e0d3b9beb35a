// Writes the codec's sample messages with the runtime's own BinaryFormatter, one file per graph,
// into the folder given as the only argument. The tests read them back and check that our reader
// decodes every one to its last byte and our writer re-encodes it to the very same bytes.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

namespace Samples {

public enum CompareFlags { None = 0, IgnoreCase = 1, IgnoreWidth = 16 }

/// A class with an enum member, a null class member and a string, in the field order of a
/// typical value wrapper.
[Serializable]
public class EnumHolder {
    public string m_value = "abc";
    public Version m_cmpInfo = null;
    public int m_lcid = 1033;
    public CompareFlags m_flag = CompareFlags.IgnoreCase | CompareFlags.IgnoreWidth | (CompareFlags)8;
    public bool m_fNotNull = true;
}

[Serializable]
public class Primitives {
    public bool bool_v = true;
    public byte byte_v = 0x4B;
    public sbyte sbyte_v = -100;
    public short short_v = -12345;
    public ushort ushort_v = 54321;
    public int int_v = -1234567890;
    public uint uint_v = 3234567890;
    public long long_v = -1234567890123456789;
    public ulong ulong_v = 12345678901234567890;
    public float float_v = 3.25f;
    public double double_v = -2.0e-300;
    public decimal decimal_v = 4310865659943.575646355933126m;
    public char char_v = 'Ж';
    public DateTime datetime_v = new DateTime(2024, 2, 29, 13, 14, 15, DateTimeKind.Utc);
    public TimeSpan timespan_v = new TimeSpan(1, 2, 3, 4, 5);
}

[Serializable]
public class PrimitiveArrays {
    public bool[] bools = { true, false, true };
    public byte[] bytes = { 0, 127, 255 };
    public sbyte[] sbytes = { -128, 0, 127 };
    public short[] shorts = { -1, 2, -3 };
    public ushort[] ushorts = { 1, 2, 65535 };
    public int[] ints = { int.MinValue, 0, int.MaxValue };
    public uint[] uints = { 0, 1, uint.MaxValue };
    public long[] longs = { long.MinValue, long.MaxValue };
    public ulong[] ulongs = { 0, ulong.MaxValue };
    public float[] floats = { 0.5f, -1.5f };
    public double[] doubles = { 100.10101010101, 101.10101010101 };
    public decimal[] decimals = { 1.5m, -2.25m, 0m };
    public DateTime[] datetimes = { new DateTime(2000, 1, 1), new DateTime(2038, 1, 19, 3, 14, 7) };
    public TimeSpan[] timespans = { TimeSpan.FromSeconds(1), TimeSpan.FromDays(-2) };
    public string[] strings = { "one", null, "", "one" };
}

[Serializable]
public class BinaryArrays {
    public int[,] rect = { { 1, 2, 3 }, { 4, 5, 6 } };
    public int[,] rectOffset = (int[,])Array.CreateInstance(typeof(int), new[] { 2, 2 }, new[] { 1, 3 });
    public int[][] jagged = { new[] { 1 }, null, new[] { 2, 3 } };
    public object[] objects = { 1, "two", null, 3.0 };
}

[Serializable]
public class Entity {
    public string entityName = "";
    public int level = 3;
    public Entity parent;
}

static class Program {
    static void Write(string folder, string name, object graph) {
        using (var file = File.Create(Path.Combine(folder, name)))
            new BinaryFormatter().Serialize(file, graph);
    }

    static int Main(string[] args) {
        if (args.Length != 1) {
            Console.Error.WriteLine("usage: NrbfSamples.exe FOLDER");
            return 2;
        }
        string folder = args[0];
        Directory.CreateDirectory(folder);
        Write(folder, "dict_int_int_empty.bin", new Dictionary<int, int>());
        Write(folder, "dict_int_int_cap4.bin", new Dictionary<int, int>(4));
        Write(folder, "dict_string_int_3.bin",
              new Dictionary<string, int> { { "a", 1 }, { "bb", 2 }, { "ccc", 3 } });
        Write(folder, "list_int_5_7_9.bin", new List<int>(new[] { 5, 7, 9 }));
        Write(folder, "enum_member.bin", new EnumHolder());
        Write(folder, "primitives.bin", new Primitives());
        Write(folder, "primitive_arrays.bin", new PrimitiveArrays());
        Write(folder, "binary_arrays.bin", new BinaryArrays());
        Write(folder, "empty_string.bin", new Entity());
        var root = new Entity { entityName = "root", level = 1 };
        var child = new Entity { entityName = "child", level = 2, parent = root };
        Write(folder, "list_of_entities.bin", new List<Entity> { root, child, child });
        return 0;
    }
}

}
