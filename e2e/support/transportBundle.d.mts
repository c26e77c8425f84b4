export function transportBundle(): Promise<string>;
